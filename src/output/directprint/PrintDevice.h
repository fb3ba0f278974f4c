// What direct printing needs of a printer, in the printer's own terms: orientation, page size in twips, the
// current font (name, size in points, bold), colours, draw mode, transparent text, the current position,
// text metrics, printing a text with its line breaks, lines and filled boxes, new page, end of document.
// The same object lays a document out (metrics) and prints it.
//
// This base keeps the state and the text metrics (fonts through fontconfig at a pixel size in twips, unhinted,
// so widths do not depend on any screen); a device adds only the drawing: PrinterDevice draws on a QPrinter,
// tests record the calls.
#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <cstdint>
#include <QHash>
#include <memory>

namespace vy {

class PrintDevice {
public:
    PrintDevice();
    virtual ~PrintDevice() = default;
    PrintDevice(const PrintDevice&) = delete;
    PrintDevice& operator=(const PrintDevice&) = delete;

    // 1 portrait, 2 landscape.
    virtual void setOrientation(int orientation) = 0;
    virtual int Orientation() const = 0;
    // The page's width and height in twips, as turned by the orientation.
    virtual int32_t Width() const = 0;
    virtual int32_t Height() const = 0;

    void setFont(const QString& name);
    void setFontSize(double points);
    void setFontBold(bool bold);
    const QString& Font() const { return m_fontName; }
    double FontSize() const { return m_fontSize; }
    bool FontBold() const { return m_fontBold; }

    // Colours are RGB values as the old printer took them: &HE0E0E0 is red, green and blue 224.
    void setForeColor(quint32 rgb) { m_foreColor = rgb; }
    void setFillColor(quint32 rgb) { m_fillColor = rgb; }
    quint32 ForeColor() const { return m_foreColor; }
    quint32 FillColor() const { return m_fillColor; }
    // 13: drawing copies the pen colour over what lies beneath (the only mode used).
    void setDrawMode(int mode) { m_drawMode = mode; }
    int DrawMode() const { return m_drawMode; }
    void setFontTransparent(bool transparent) { m_fontTransparent = transparent; }
    bool FontTransparent() const { return m_fontTransparent; }

    double CurrentX() const { return m_currentX; }
    double CurrentY() const { return m_currentY; }
    void setCurrentX(double x) { m_currentX = x; }
    void setCurrentY(double y) { m_currentY = y; }

    // Width of a text in the current font (of its widest line when it holds line breaks); height of a
    // text: the line height times its lines. The line height is what printing advances by.
    double TextWidth(const QString& text) const;
    double TextHeight(const QString& text) const;

    // Draws the text at (CurrentX, CurrentY), the top of the line; CurrentX moves on by its width. A line
    // feed (alone or after a carriage return) ends the line: CurrentX returns to 0 and CurrentY moves down
    // one line height. Carriage returns and line feeds are not drawn.
    void Print(const QString& text);

    // A line from (x1, y1) to (x2, y2) in colour; with box set, the rectangle with those corners filled
    // with the fill colour, its outline in colour.
    void Line(double x1, double y1, double x2, double y2, quint32 rgb, bool box = false);

    virtual void NewPage() = 0;
    virtual void EndDoc() = 0;

    // The font the device draws and measures with now (pixel size in twips), and its metrics.
    const QFont& currentQFont() const { return current().font; }
    const QFontMetricsF& metrics() const { return current().metrics; }
    static QColor rgbColor(quint32 rgb);

protected:
    virtual void drawText(double x, double top, const QString& line) = 0;
    virtual void drawLine(double x1, double y1, double x2, double y2, QColor color) = 0;
    virtual void drawBox(double x1, double y1, double x2, double y2, QColor outline, QColor fill) = 0;

private:
    struct FontEntry {
        QFont font;
        QFontMetricsF metrics;
    };
    const FontEntry& current() const;

    QString m_fontName;
    double m_fontSize = 0;
    bool m_fontBold = false;
    // Fonts are set before every text; the few a document uses are made once.
    mutable QHash<QString, std::shared_ptr<FontEntry>> m_fonts;
    mutable const FontEntry* m_current = nullptr;
    quint32 m_foreColor = 0;
    quint32 m_fillColor = 0;
    int m_drawMode = 13;
    bool m_fontTransparent = true;
    double m_currentX = 0;
    double m_currentY = 0;
};

} // namespace vy
