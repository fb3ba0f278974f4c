// The printer of direct printing: a PrintDevice drawing with QPainter on a QPrinter (a CUPS queue, or a PDF
// file when the printer is set so). The painter's units are twips from the paper's corner; the job starts
// with the first drawing and is sent by EndDoc.
#pragma once

#include "output/directprint/PrintDevice.h"

#include <QPainter>
#include <memory>

class QPrinter;

namespace vy {

class PrinterDevice : public PrintDevice {
public:
    // Draws on printer, which the caller keeps alive longer than this device.
    explicit PrinterDevice(QPrinter& printer);
    ~PrinterDevice() override;

    // A printer on the system's default printer. Error 484 when no printer is installed.
    static std::unique_ptr<QPrinter> defaultPrinter();

    void setOrientation(int orientation) override;
    int Orientation() const override;
    int32_t Width() const override;
    int32_t Height() const override;
    void NewPage() override;
    void EndDoc() override;

    // Pages begun so far in this document (0 before the first drawing).
    int pagesStarted() const { return m_pages; }

protected:
    void drawText(double x, double top, const QString& line) override;
    void drawLine(double x1, double y1, double x2, double y2, QColor color) override;
    void drawBox(double x1, double y1, double x2, double y2, QColor outline, QColor fill) override;

private:
    QPainter& painter();
    void flushText();

    // Runs printed one after another on one line in one font go to the painter as one text: the same
    // glyphs at the same places, in far fewer (and smaller) PDF text objects.
    struct PendingText {
        QString text;
        double x = 0, top = 0, end = 0;
        QFont font;
        QColor color;
        double ascent = 0;
    };
    PendingText m_pending;

    QPrinter& m_printer;
    QPainter m_painter;
    int m_pages = 0;
};

} // namespace vy
