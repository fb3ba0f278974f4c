/*
 * Keeps the printer-independent state of a print device and measures and prints text with it. The
 * font setters only record name, size and bold and drop the cached current font; current() then
 * builds or fetches the matching QFont and metrics on first use. Print splits a text into lines,
 * hands each nonempty line to the device's drawText and advances the current position. Line hands
 * lines and boxes to drawLine or drawBox and leaves the position at the end point.
 */
#include "output/directprint/PrintDevice.h"

#include <algorithm>
#include <cmath>

namespace vy {

namespace {

// The lines of a text as printing breaks them: at each line feed; carriage returns are not drawn.
QStringList printedLines(const QString& text)
{
    // A lone carriage return does not break a line: "a\r\nb" gives "a" and "b", while "a\rb" gives
    // "ab".
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& l : lines)
        l.remove(QLatin1Char('\r'));
    return lines;
}

} // namespace

PrintDevice::PrintDevice()
{
    m_fontName = QStringLiteral("Times New Roman");
    m_fontSize = 10;
}

void PrintDevice::setFont(const QString& name)
{
    if (name != m_fontName)
        m_fontName = name, m_current = nullptr;
}

void PrintDevice::setFontSize(double points)
{
    if (points != m_fontSize)
        m_fontSize = points, m_current = nullptr;
}

void PrintDevice::setFontBold(bool bold)
{
    if (bold != m_fontBold)
        m_fontBold = bold, m_current = nullptr;
}

const PrintDevice::FontEntry& PrintDevice::current() const
{
    if (m_current)
        return *m_current;
    // Arial at 10 points, not bold, gives the key "Arial|10|0"; its QFont and metrics are built
    // once and reused every time the device switches back to that font.
    const QString key = QStringLiteral("%1|%2|%3").arg(m_fontName).arg(m_fontSize).arg(int(m_fontBold));
    std::shared_ptr<FontEntry>& entry = m_fonts[key];
    if (!entry) {
        // 10 points becomes a pixel size of 200; the floor of 1 keeps a zero or tiny size a valid
        // font.
        QFont font(m_fontName);
        // One point is 20 twips; the painter of a device works in twips.
        font.setPixelSize(std::max(1, int(std::lround(m_fontSize * 20.0))));
        font.setBold(m_fontBold);
        font.setHintingPreference(QFont::PreferNoHinting);
        font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::PreferQuality));
        entry = std::make_shared<FontEntry>(FontEntry{font, QFontMetricsF(font)});
    }
    m_current = entry.get();
    return *m_current;
}

double PrintDevice::TextWidth(const QString& text) const
{
    // Texts without any break are measured directly, without splitting.
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return metrics().horizontalAdvance(text);
    double widest = 0;
    for (const QString& line : printedLines(text))
        widest = std::max(widest, metrics().horizontalAdvance(line));
    return widest;
}

double PrintDevice::TextHeight(const QString& text) const
{
    return metrics().height() * double(text.count(QLatin1Char('\n')) + 1);
}

void PrintDevice::Print(const QString& text)
{
    const QStringList lines = printedLines(text);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Each line after the first starts at x 0, not at the x the text began at, one line height
        // lower; empty lines still move down.
        if (i > 0) {
            m_currentX = 0;
            m_currentY += metrics().height();
        }
        const QString& line = lines[i];
        if (line.isEmpty())
            continue;
        drawText(m_currentX, m_currentY, line);
        m_currentX += metrics().horizontalAdvance(line);
    }
}

void PrintDevice::Line(double x1, double y1, double x2, double y2, quint32 rgb, bool box)
{
    if (box)
        drawBox(x1, y1, x2, y2, rgbColor(rgb), rgbColor(m_fillColor));
    else
        drawLine(x1, y1, x2, y2, rgbColor(rgb));
    // The position follows the line's end, which for a box is its second corner.
    m_currentX = x2;
    m_currentY = y2;
}

QColor PrintDevice::rgbColor(quint32 rgb)
{
    // The low byte is red: 0x0000FF gives red 255, and 0xE0E0E0 gives grey 224.
    return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

} // namespace vy
