// PDF output into a folder that other users may write, as a school's shared group folder: whatever a
// colleague does to the names there while the PDF is printed, the print writes only its own temporary file
// and then the target, or says it failed and leaves the target as it was. Root prints, so no permission
// stands in the way of a file that a name is turned to; the pages come from the real writers (the printer
// set to PDF and the PDF writer) and, where the print is held at its writer's open, from the real report
// paths.
#include "document/VbError.h"
#include "output/reports/PdfFile.h"
#include "output/reports/PrintFixture.h"
#include "output/reports/Report.h"
#include "output/reports/ReportFixture.h"
#include "output/reports/ReportRenderer.h"
#include "support/FileBytes.h"
#include "support/OpensHeld.h"
#include "support/TestMessenger.h"

#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

using namespace vy;
using namespace vy::test;
using namespace vy::modCrystalPrinting;

namespace {

constexpr uid_t kTeacher = 1234;
constexpr uid_t kColleague = 1235;
constexpr gid_t kGroup = 100;
constexpr int kPathFileAccess = 75;
const QByteArray kMarks = "Okafor, Ada\t4\t3+\t4-\r\n";
const QByteArray kLastWeeksReport = "%PDF-1.4 the report printed last week";
// The commit's reason when the temporary's name no longer names the file made.
const QString kReplaced = QStringLiteral("the temporary file was replaced by another");

// What a colleague puts at the temporary's name: a link to the teacher's private marks, or a PDF of their
// own.
enum class Plant { LinkToMarks, ColleaguesPdf };

// A page of text painted on a PDF device; false when the device does not take it.
bool paintPage(QPagedPaintDevice& device, const QString& text)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.drawText(QPointF(200, 200), text);
    return painter.end();
}

// One page written to `path` by one of the writers the reports use: the printer set to PDF as the Print tab
// sets it, or the PDF writer.
bool writePage(const QString& writer, const QString& path)
{
    if (writer == QLatin1String("printer")) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return printer.outputFormat() == QPrinter::PdfFormat &&
               paintPage(printer, QStringLiteral("the rubric"));
    }
    QPdfWriter pdf(path);
    return paintPage(pdf, QStringLiteral("the rubric"));
}

bool isWholePdfFile(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    const bool whole = fd >= 0 && isWholePdf(fd);
    if (fd >= 0)
        ::close(fd);
    return whole;
}

// A school's shared folder "shared" (2775, root and the teachers' group) with the report printed there last
// week, "report.pdf"; the teacher's private marks (uid 1234, 0600) in a folder of the teacher's; and, in a
// folder of the colleague's (uid 1235) on the same file system, what the colleague will move in: links to
// the marks and whole PDFs of the colleague's own.
class SharedFolder {
public:
    SharedFolder()
    {
        if (::geteuid() != 0 || !m_dir.isValid())
            return;
        const QByteArray home = QFile::encodeName(m_dir.filePath("home"));
        const QByteArray shared = QFile::encodeName(m_dir.filePath("shared"));
        const QByteArray colleague = QFile::encodeName(m_dir.filePath("colleague"));
        if (::chmod(QFile::encodeName(m_dir.path()).constData(), 0755) != 0 ||
            ::mkdir(home.constData(), 0700) != 0 || ::chown(home.constData(), kTeacher, kTeacher) != 0 ||
            ::mkdir(shared.constData(), 0775) != 0 || ::chown(shared.constData(), 0, kGroup) != 0 ||
            ::chmod(shared.constData(), 02775) != 0 || ::mkdir(colleague.constData(), 0755) != 0)
            return;
        writeBytes(marks(), kMarks);
        writeBytes(target(), kLastWeeksReport);
        QPdfWriter own(m_dir.filePath("colleague/own.pdf"));
        if (!paintPage(own, QStringLiteral("a colleague's page")))
            return;
        m_colleaguesPdf = readBytes(m_dir.filePath("colleague/own.pdf"));
        bool ready = ::chown(QFile::encodeName(marks()).constData(), kTeacher, kTeacher) == 0 &&
                     ::chmod(QFile::encodeName(marks()).constData(), 0600) == 0 &&
                     isWholePdfFile(m_dir.filePath("colleague/own.pdf"));
        for (int i = 0; ready && i < kPrepared; ++i) {
            const QByteArray link = colleague + "/link-" + QByteArray::number(i);
            const QByteArray pdf = colleague + "/own-" + QByteArray::number(i) + ".pdf";
            writeBytes(QFile::decodeName(pdf), m_colleaguesPdf);
            ready = ::symlink(QFile::encodeName(marks()).constData(), link.constData()) == 0 &&
                    ::lchown(link.constData(), kColleague, kColleague) == 0 &&
                    ::chown(pdf.constData(), kColleague, kColleague) == 0 &&
                    ::chmod(pdf.constData(), 0644) == 0;
        }
        m_ready = ready && ::chown(colleague.constData(), kColleague, kColleague) == 0;
    }

    bool isReady() const { return m_ready; }
    QString marks() const { return m_dir.filePath("home/marks.rub"); }
    QString target() const { return m_dir.filePath("shared/report.pdf"); }
    QByteArray sharedFolder() const { return QFile::encodeName(m_dir.filePath("shared")); }

    // The name of the print's temporary in the shared folder; empty when there is not exactly one.
    QByteArray temporaryName() const
    {
        const QStringList names = QDir(m_dir.filePath("shared"))
                                      .entryList({QStringLiteral(".report.pdf.vytmp-*")},
                                                 QDir::AllEntries | QDir::Hidden | QDir::System);
        return names.size() == 1 ? QFile::encodeName(names.first()) : QByteArray();
    }

    // Moves the colleague's next link or PDF to `name` in the shared folder, as the colleague may. Opens
    // nothing, so it may run while an open in the shared folder is held.
    bool plant(Plant what, const QByteArray& name)
    {
        if (m_planted >= kPrepared)
            return false;
        const QByteArray from =
            QFile::encodeName(m_dir.filePath("colleague")) +
            (what == Plant::LinkToMarks ? "/link-" + QByteArray::number(m_planted)
                                        : "/own-" + QByteArray::number(m_planted) + ".pdf");
        ++m_planted;
        return ::rename(from.constData(), (sharedFolder() + '/' + name).constData()) == 0;
    }

    // The teacher's marks as they were: bytes, owner and mode.
    void verifyMarksUntouched() const
    {
        QCOMPARE(readBytes(marks()), kMarks);
        struct stat st {};
        QCOMPARE(::lstat(QFile::encodeName(marks()).constData(), &st), 0);
        QCOMPARE(st.st_uid, kTeacher);
        QCOMPARE(st.st_mode & 07777, mode_t(0600));
    }

    // The print either failed and left last week's report, or wrote a whole PDF of its own; never the
    // colleague's file.
    void verifyTarget(bool failed) const
    {
        struct stat st {};
        QCOMPARE(::lstat(QFile::encodeName(target()).constData(), &st), 0);
        QVERIFY(S_ISREG(st.st_mode));
        QVERIFY(st.st_uid != kColleague);
        QVERIFY(readBytes(target()) != m_colleaguesPdf);
        if (failed)
            QCOMPARE(readBytes(target()), kLastWeeksReport);
        else
            QVERIFY(isWholePdfFile(target()));
    }

private:
    static constexpr int kPrepared = 3;
    QTemporaryDir m_dir;
    QByteArray m_colleaguesPdf;
    int m_planted = 0;
    bool m_ready = false;
};

bool isTemporaryOf(const QByteArray& path, const QByteArray& folder)
{
    return path.startsWith(folder + "/.report.pdf.vytmp-") && !path.endsWith(" (deleted)");
}

} // namespace

class PdfFileTest : public QObject {
    Q_OBJECT

private slots:
    void aNameTurnedAroundTheWriterGivesItNothing_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<Plant>("plant");
        QTest::addColumn<bool>("beforeTheWriter"); // else once the writer has written it
        for (const QString& writer : {QStringLiteral("printer"), QStringLiteral("PDF writer")}) {
            QTest::addRow("%s, a link to the marks before it opens", qPrintable(writer))
                << writer << Plant::LinkToMarks << true;
            QTest::addRow("%s, the colleague's PDF before it opens", qPrintable(writer))
                << writer << Plant::ColleaguesPdf << true;
            QTest::addRow("%s, a link to the marks once it has written", qPrintable(writer))
                << writer << Plant::LinkToMarks << false;
            QTest::addRow("%s, the colleague's PDF once it has written", qPrintable(writer))
                << writer << Plant::ColleaguesPdf << false;
        }
    }
    // The colleague turns the temporary's name in the moment between the replacement's making and the
    // writer's open, or between the writer's close and the commit.
    void aNameTurnedAroundTheWriterGivesItNothing()
    {
        QFETCH(QString, writer);
        QFETCH(Plant, plant);
        QFETCH(bool, beforeTheWriter);
        SharedFolder folder;
        if (!folder.isReady())
            QSKIP("the shared folder's users are made with chown, which only root may do");
        bool planted = false;
        bool written = false;
        int failure = 0;
        QString reason;
        try {
            writePdfFile(folder.target(), [&](const QString& temporaryPath) {
                const QByteArray temporary = folder.temporaryName();
                if (beforeTheWriter)
                    planted = folder.plant(plant, temporary);
                written = writePage(writer, temporaryPath);
                if (!beforeTheWriter)
                    planted = folder.plant(plant, temporary);
            });
        } catch (const VbError& error) {
            failure = error.number();
            reason = error.description();
        }
        QVERIFY(planted);
        QVERIFY(written);
        folder.verifyMarksUntouched();
        folder.verifyTarget(failure != 0);
        if (failure != 0) {
            // Not taken for a full disk: the reason is the name turned.
            QVERIFY2(reason.contains(kReplaced), qPrintable(reason));
            QCOMPARE(failure, kPathFileAccess);
        }
    }

    void aNameTurnedAtTheWritersOpenGivesItNothing_data()
    {
        QTest::addColumn<bool>("printTab"); // else the report renderer's own PDF writer
        QTest::addColumn<Plant>("plant");
        QTest::newRow("the Print tab, a link to the marks") << true << Plant::LinkToMarks;
        QTest::newRow("the Print tab, the colleague's PDF") << true << Plant::ColleaguesPdf;
        QTest::newRow("the report renderer, a link to the marks") << false << Plant::LinkToMarks;
        QTest::newRow("the report renderer, the colleague's PDF") << false << Plant::ColleaguesPdf;
    }
    // The real print paths, held while their writer opens the temporary (fanotify, root only): the colleague
    // then puts something at the temporary's name, before the writer writes and the result is checked.
    void aNameTurnedAtTheWritersOpenGivesItNothing()
    {
        QFETCH(bool, printTab);
        QFETCH(Plant, plant);
        SharedFolder folder;
        if (!folder.isReady())
            QSKIP("the shared folder's users are made with chown, which only root may do");
        PrintFixture fx;
        FakePrintHost host;
        TestMessenger messages;
        const RenderedDocument doc =
            Report::open(QStringLiteral(VY_SOURCE_DIR "/resources/reports/cryTeacher.rpt"))
                ->layout(fixtureData(), QPageSize(QPageSize::Letter));
        std::atomic<bool> planted = false;
        QString failure;
        {
            // The writer's open is the first of the temporary while this process holds it already (the
            // replacement made it and keeps it open).
            const QByteArray shared = folder.sharedFolder();
            OpensHeld held(shared, [&](int fd) {
                const QByteArray opened = openedPath(fd);
                if (!planted && isTemporaryOf(opened, shared) && isOpenElsewhereHere(fd))
                    planted = folder.plant(plant, opened.mid(shared.size() + 1));
            });
            if (!held.available())
                QSKIP("this system gives no fanotify permission events");
            if (printTab) {
                Printer().setOutputFormat(QPrinter::PdfFormat);
                Printer().setOutputFileName(folder.target());
                PrintRubric(false, false, QString(), false);
                Printer().setOutputFileName(QString());
                failure = messages.lastText();
            } else {
                try {
                    ReportRenderer::writePdf(doc, folder.target());
                } catch (const VbError& error) {
                    failure = QString::number(error.number()) + u' ' + error.description();
                }
            }
        }
        QVERIFY(planted);
        folder.verifyMarksUntouched();
        folder.verifyTarget(!failure.isEmpty());
        if (!failure.isEmpty()) {
            // The Print tab says it; the renderer throws error 75, not 61 (a full disk).
            const QString expected =
                QStringLiteral("The PDF file '%1' could not be written: ").arg(folder.target());
            QVERIFY2(
                failure.startsWith(printTab ? expected : QString::number(kPathFileAccess) + u' ' + expected),
                qPrintable(failure));
            QVERIFY2(failure.contains(kReplaced), qPrintable(failure));
        }
    }
};

QTEST_MAIN(PdfFileTest)
#include "tst_pdf_file.moc"
