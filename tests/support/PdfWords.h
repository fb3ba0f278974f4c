// The words of a PDF with their boxes, as `pdftotext -bbox` reads them: one entry per page with its size,
// each word with its box, in points from the page's top left corner (20 twips to the point).
#pragma once

#include <QList>
#include <QProcess>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

namespace vy::test {

struct PdfWord {
    QString text;
    QRectF box; // points
};

struct PdfPage {
    QSizeF size; // points
    QList<PdfWord> words;

    QStringList texts() const
    {
        QStringList out;
        for (const PdfWord& w : words)
            out.append(w.text);
        return out;
    }
    // The first word equal to text; a null box when none.
    PdfWord find(const QString& text, int from = 0) const
    {
        for (qsizetype i = from; i < words.size(); ++i)
            if (words[i].text == text)
                return words[i];
        return {};
    }
};

inline QList<PdfPage> pdfWords(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    QList<PdfPage> pages;
    QXmlStreamReader xml(p.readAllStandardOutput());
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto a = xml.attributes();
        if (xml.name() == QLatin1String("page")) {
            pages.append(PdfPage{QSizeF(a.value(QLatin1String("width")).toDouble(),
                                        a.value(QLatin1String("height")).toDouble()),
                                 {}});
        } else if (xml.name() == QLatin1String("word") && !pages.isEmpty()) {
            const double x0 = a.value(QLatin1String("xMin")).toDouble();
            const double y0 = a.value(QLatin1String("yMin")).toDouble();
            const double x1 = a.value(QLatin1String("xMax")).toDouble();
            const double y1 = a.value(QLatin1String("yMax")).toDouble();
            pages.last().words.append(PdfWord{xml.readElementText(), QRectF(QPointF(x0, y0), QPointF(x1, y1))});
        }
    }
    return pages;
}

} // namespace vy::test
