// The private print queue of the tests (tests/support/cups-test-queue.sh): the CTest fixture "cups" starts a
// cupsd of its own whose default printer "vellumry-pdf" writes every job as a PDF into VY_CUPS_PDF_DIR.
// Tests named tst_*_cups.cpp run under it. Make a CupsPdfQueue before printing, then waitForPdf() returns
// the PDF the job produced.
//
// The queue's PDF has been through ghostscript (Type 3 fonts, pdftotext reads symbols): check it with
// pdfPageInfo() (pages, paper size) and by comparing low-resolution renders with the same document printed
// straight to a PDF file (pageDifference()). A landscape page comes out of the queue as its content turned
// a quarter on the portrait sheet; pageDifference() turns it back, so the match also shows the orientation.
#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <QThread>
#include <QTransform>
#include <QtPrintSupport/QPrinterInfo>

namespace vy::test {

class CupsPdfQueue {
public:
    static constexpr const char* kQueueName = "vellumry-pdf";

    // Remembers the PDFs already there, so waitForPdf() finds only the next job's file.
    CupsPdfQueue()
    {
        for (const QString& f : pdfFiles())
            m_before.insert(f);
    }

    // The folder where the queue writes its PDFs; empty outside the fixture.
    static QString pdfDir() { return qEnvironmentVariable("VY_CUPS_PDF_DIR"); }

    // Why printing through the queue cannot be tested here, or empty when it can.
    static QString unavailableReason()
    {
        if (pdfDir().isEmpty() || !QDir(pdfDir()).exists())
            return QStringLiteral("VY_CUPS_PDF_DIR is not set: run this test through ctest (fixture \"cups\")");
        const QPrinterInfo def = QPrinterInfo::defaultPrinter();
        if (def.printerName() != QLatin1String(kQueueName))
            return QStringLiteral("the default printer is \"%1\", not the test queue").arg(def.printerName());
        return {};
    }

    // Waits (at most timeoutMs) for a new PDF in the queue's folder that is complete (ends with %%EOF and
    // no longer grows); returns its path, or empty when none came in time.
    QString waitForPdf(int timeoutMs = 60000) const
    {
        QElapsedTimer clock;
        clock.start();
        QHash<QString, qint64> lastSize;
        while (clock.elapsed() < timeoutMs) {
            for (const QString& f : pdfFiles()) {
                if (m_before.contains(f))
                    continue;
                const qint64 size = QFileInfo(f).size();
                if (size > 0 && lastSize.value(f, -1) == size && endsWithEof(f))
                    return f;
                lastSize.insert(f, size);
            }
            QThread::msleep(200);
        }
        return {};
    }

    struct PageInfo {
        int pages = 0;
        QSizeF pointSize; // of the first page, as shown (rotation applied)
        bool landscape() const { return pointSize.width() > pointSize.height(); }
    };

    // Page count and first page size from pdfinfo.
    static PageInfo pdfPageInfo(const QString& pdf)
    {
        PageInfo info;
        QProcess p;
        p.start(QStringLiteral("pdfinfo"), {pdf});
        if (!p.waitForFinished(30000))
            return info;
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        const auto pages = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"),
                                              QRegularExpression::MultilineOption).match(out);
        if (pages.hasMatch())
            info.pages = pages.captured(1).toInt();
        const auto size = QRegularExpression(QStringLiteral("^Page size:\\s+([\\d.]+) x ([\\d.]+) pts"),
                                             QRegularExpression::MultilineOption).match(out);
        int rotation = 0;
        const auto rot = QRegularExpression(QStringLiteral("^Page rot:\\s+(\\d+)"),
                                            QRegularExpression::MultilineOption).match(out);
        if (rot.hasMatch())
            rotation = rot.captured(1).toInt();
        if (size.hasMatch()) {
            info.pointSize = QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble());
            if (rotation % 180 == 90)
                info.pointSize.transpose();
        }
        return info;
    }

    // One page rendered in grey at a low resolution (rotation applied), scaled to width pixels; null on
    // failure.
    static QImage renderGrey(const QString& pdf, int page, int dpi = 30)
    {
        QTemporaryDir dir;
        const QString stem = dir.filePath(QStringLiteral("page"));
        QProcess p;
        p.setStandardErrorFile(QProcess::nullDevice()); // ghostscript's Type 3 fonts make poppler chatty
        p.start(QStringLiteral("pdftoppm"),
                {QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                 QString::number(page), QStringLiteral("-l"), QString::number(page),
                 QStringLiteral("-singlefile"), pdf, stem});
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return {};
        return QImage(stem + QStringLiteral(".pgm")).convertToFormat(QImage::Format_Grayscale8);
    }

    // The share of pixels whose grey differs by more than tolerance between two renders of one size
    // (1.0 when the sizes differ).
    static double differingShare(const QImage& a, const QImage& b, int tolerance = 64)
    {
        if (a.isNull() || a.size() != b.size())
            return 1.0;
        qint64 differing = 0;
        for (int y = 0; y < a.height(); ++y) {
            const uchar* la = a.constScanLine(y);
            const uchar* lb = b.constScanLine(y);
            for (int x = 0; x < a.width(); ++x)
                differing += std::abs(int(la[x]) - int(lb[x])) > tolerance;
        }
        return double(differing) / double(a.width() * a.height());
    }

    // The share of differing pixels (by more than a quarter of the grey range) between page `page` of the
    // queue's PDF and of the PDF printed straight to a file: under 1% for the same page. When the file's page is landscape and the queue's portrait, the queue's render is turned a
    // quarter clockwise first (the queue prints landscape as turned content on portrait paper).
    static double pageDifference(const QString& queued, const QString& direct, int page, int dpi = 30)
    {
        QImage fromQueue = renderGrey(queued, page, dpi);
        const QImage fromFile = renderGrey(direct, page, dpi);
        if (fromQueue.isNull() || fromFile.isNull())
            return 1.0;
        const bool fileLandscape = fromFile.width() > fromFile.height();
        const bool queueLandscape = fromQueue.width() > fromQueue.height();
        if (fileLandscape != queueLandscape)
            fromQueue = fromQueue.transformed(QTransform().rotate(90)).convertToFormat(QImage::Format_Grayscale8);
        // For a look at a failure: VY_KEEP_RENDERS=folder keeps both renders there.
        if (const QString keep = qEnvironmentVariable("VY_KEEP_RENDERS"); !keep.isEmpty()) {
            const QString stem = QFileInfo(direct).completeBaseName() + QStringLiteral("-p%1-").arg(page);
            fromQueue.save(QDir(keep).filePath(stem + QStringLiteral("queue.png")));
            fromFile.save(QDir(keep).filePath(stem + QStringLiteral("file.png")));
        }
        // Ghostscript's bitmap fonts come out a little heavier: compare at half that resolution, where a
        // tenth of an inch of shift still differs in several percent of the pixels and the weight does not.
        const auto half = [](const QImage& i) {
            return i.scaled(i.width() / 2, i.height() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_Grayscale8);
        };
        return differingShare(half(fromQueue), half(fromFile));
    }

    // The share of pixels darker than mid grey: tells an empty page from a printed one.
    static double inkShare(const QImage& image)
    {
        if (image.isNull())
            return 0;
        qint64 ink = 0;
        for (int y = 0; y < image.height(); ++y) {
            const uchar* l = image.constScanLine(y);
            for (int x = 0; x < image.width(); ++x)
                ink += l[x] < 128;
        }
        return double(ink) / double(image.width() * image.height());
    }

private:
    static QStringList pdfFiles()
    {
        QStringList out;
        const QDir dir(pdfDir());
        for (const QString& f : dir.entryList({QStringLiteral("*.pdf")}, QDir::Files))
            out.append(dir.filePath(f));
        return out;
    }

    static bool endsWithEof(const QString& path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        const qint64 tail = std::min<qint64>(f.size(), 64);
        f.seek(f.size() - tail);
        return f.read(tail).contains("%%EOF");
    }

    QSet<QString> m_before;
};

} // namespace vy::test
