// The open-from-disk dialog: its lists, the pattern, the file name and the summary of the clicked file.
#include "support/FileBytes.h"
#include "support/TestMessenger.h"
#include "support/WidgetItems.h"
#include "ui/controls/Twips.h"
#include "ui/controls/VbControls.h"
#include "ui/dialogs/LocalFileControls.h"
#include "ui/dialogs/frmLocalLoad.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace vy;
using vy::test::writeBytes;

namespace {
// The field separator of the rubric files written below; 27 is the ASCII escape character. Each
// rubric starts with it and then holds the title, an ESC, the task, an ESC and further fields.
const char ESC = 27;

// Scans rows in order and compares the whole item text, case-sensitive. It returns -1 when nothing
// matches, and clickFile turns that into a test failure.
int rowOf(const QListWidget* list, const QString& text)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == text)
            return i;
    return -1;
}

// A real double click: press and release, then the double click.
void doubleClick(QListWidget* list, int row)
{
    // Both events go to the viewport at the centre of the item's rectangle in viewport
    // coordinates, because the list's items are drawn there.
    const QPoint at = list->visualItemRect(list->item(row)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

// QVERIFY inside a helper only returns from the helper, so a failed exposure marks the test failed
// while the caller's remaining lines still run.
void showDialog(frmLocalLoad& dlg)
{
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
}

// The failure message carries the missing name. Like showDialog, a failed QVERIFY here does not
// stop the calling slot.
void clickFile(frmLocalLoad& dlg, const QString& name)
{
    const int row = rowOf(dlg.File1, name);
    QVERIFY2(row >= 0, qPrintable(name));
    const QRect r = dlg.File1->visualItemRect(dlg.File1->item(row));
    QTest::mouseClick(dlg.File1->viewport(), Qt::LeftButton, {}, r.center());
}
} // namespace

// Each slot builds its own dialog on the program folder filled once by initTestCase. The slot that
// adds gone.rub deletes it again, so the other slots see the same files.
class TestLocalLoad : public QObject {
    Q_OBJECT
private:
    // The folder passed to every dialog; QTemporaryDir deletes it and its contents when the test
    // object is destroyed.
    QTemporaryDir m_program;
    QString rubrics() const { return m_program.filePath("rubrics"); }

private slots:
    // Builds rubrics, with an empty "Term 2" subfolder, and templates, which holds one .rtm file;
    // each complete rubric ends with the same tail, rest.
    void initTestCase()
    {
        QVERIFY(m_program.isValid());
        QDir(m_program.path()).mkpath("rubrics/Term 2");
        QDir(m_program.path()).mkpath("templates");
        // The fields after the task; none of the expected summaries contain them, so the summary
        // reads only the title and the task.
        const QByteArray rest = QByteArray(1, ESC) + "desc" + ESC + "Mon. Jan 6, 2003" + ESC;
        writeBytes(rubrics() + "/both.rub",
                   QByteArray(1, ESC) + "Volcano Report" + ESC + "Build a model." + ESC + rest);
        writeBytes(rubrics() + "/titleonly.rub", QByteArray(1, ESC) + "Just a title" + ESC + ESC + rest);
        writeBytes(rubrics() + "/taskonly.rub", QByteArray(1, ESC) + ESC + "Only the task" + ESC + rest);
        // Title and task are both empty; the summary falls back to the placeholder text.
        writeBytes(rubrics() + "/empty.rub", QByteArray(1, ESC) + ESC + ESC + rest);
        // Has no ESC anywhere, so no field can be found.
        writeBytes(rubrics() + "/noesc.rub", "This is not a rubric at all\r\n");
        // Non-ASCII bytes in the title and three line-ending styles in the task; the matching data
        // row expects the title in Windows-1252 and the task's line breaks dropped.
        writeBytes(rubrics() + "/twolines.rub", QByteArray(1, ESC) + "Caf\xe9 \x93Menu\x94" + ESC +
                                                    "Line one\r\nline two\rline three" + ESC + rest);
        // The task has no closing ESC, so only the title counts.
        writeBytes(rubrics() + "/short.rub", QByteArray(1, ESC) + "Cut off" + ESC + "no end");
        // The upper-case extension still appears in the default listing, so the pattern match
        // ignores case.
        writeBytes(rubrics() + "/Other.RUB", QByteArray(1, ESC) + "Capitals" + ESC + ESC);
        // Hidden by the default pattern; it shows up only after the type is changed to *.txt.
        writeBytes(rubrics() + "/notes.txt", "not listed");
        writeBytes(m_program.filePath("templates/science.rtm"), QByteArray(1, ESC) + "Template" + ESC + ESC);
    }

    // Checks the state straight after construction, without showing the dialog.
    void loadsOnTheProgramFolder()
    {
        frmLocalLoad dlg(m_program.path());
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Load Rubric from Local Drives"));
        QCOMPARE(dlg.Dir1->path(), QDir(m_program.path()).absolutePath());
        QCOMPARE(dlg.txtLocation->text(), dlg.Dir1->path());
        QCOMPARE(dlg.Drive1->drive(), DriveListBox::driveOf(m_program.path()));
        QVERIFY(!dlg.bCancelled);
        QCOMPARE(dlg.size(), QSize(twipsToPixels(7590), twipsToPixels(4695)));
        QCOMPARE(dlg.cmdOpen->text(), QStringLiteral("&Open"));
        QCOMPARE(dlg.cmdCancel->text(), QStringLiteral("&Cancel"));
        QCOMPARE(dlg.txtSummary->toPlainText(), QStringLiteral("No Summary Available")); // the folder was set
        QVERIFY(dlg.txtSummary->isReadOnly());
        QCOMPARE(dlg.Label6->text(), QStringLiteral("Summary:"));
        // The list starts at x 0; scrollBarSlidesTheFileList moves it from here.
        QCOMPARE(dlg.File1->geometry(), twipsRect(0, 450, 2025, 1845));
        QCOMPARE(dlg.scrlFileBox->maximum(), 3000);
        QCOMPARE(dlg.scrlFileBox->singleStep(), 50);
        QCOMPARE(dlg.scrlFileBox->pageStep(), 500);
    }

    void folderListShowsTheWayDownAndTheSubfolders()
    {
        frmLocalLoad dlg(m_program.path());
        showDialog(dlg);
        // The list holds the root, each folder down to the program folder, then its two subfolders
        // indented two spaces per level. For a program folder /tmp/x that gives "/", "  tmp", "
        // x", and then six spaces before "rubrics": size 5, minus 2, times 2.
        const QStringList items = test::listItems(*dlg.Dir1);
        QCOMPARE(items.first(), QStringLiteral("/"));
        QVERIFY(items.contains(QStringLiteral("rubrics").prepend(QString(2 * (items.size() - 2), ' '))));
        // A double click on a subfolder opens it.
        const int row = dlg.Dir1->count() - 2; // "rubrics" sorts before "templates"
        QVERIFY(dlg.Dir1->item(row)->text().trimmed() == "rubrics");
        doubleClick(dlg.Dir1, row);
        QCOMPARE(dlg.Dir1->path(), QDir(rubrics()).absolutePath());
        QCOMPARE(dlg.txtLocation->text(), QDir(rubrics()).absolutePath());
        // After rubrics is opened, "Term 2" is its only subfolder, so it comes last.
        QCOMPARE(test::listItems(*dlg.Dir1).last().trimmed(), QStringLiteral("Term 2"));
    }

    void fileListFollowsFolderAndPattern()
    {
        frmLocalLoad dlg(m_program.path());
        dlg.Dir1->setPath(rubrics());
        // Sorted without regard to case, which puts Other.RUB between noesc.rub and short.rub;
        // notes.txt does not match.
        QCOMPARE(test::listItems(*dlg.File1),
                 (QStringList{"both.rub", "empty.rub", "noesc.rub", "Other.RUB", "short.rub", "taskonly.rub",
                              "titleonly.rub", "twolines.rub"}));
    }

    void summaryOfTheClickedFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("summary");
        // These rows fix the join rule. A non-empty title is followed by a newline whenever a
        // closed task field follows, even an empty one. An empty title adds no leading newline,
        // and a task with no closing ESC is dropped.
        QTest::newRow("title and task") << "both.rub"
                                        << "Volcano Report\nBuild a model.";
        QTest::newRow("title only: an empty second line") << "titleonly.rub"
                                                          << "Just a title\n";
        QTest::newRow("task only") << "taskonly.rub"
                                   << "Only the task";
        QTest::newRow("neither") << "empty.rub"
                                 << "No Summary Available";
        QTest::newRow("no ESC at all") << "noesc.rub"
                                       << "No Summary Available";
        QTest::newRow("lines joined, Windows-1252")
            << "twolines.rub"
            << "Caf\u00e9 \u201cMenu\u201d\nLine oneline twoline three";
        QTest::newRow("task not ended: title only") << "short.rub"
                                                    << "Cut off";
    }
    // The dialog is shown so that the simulated click lands on real geometry. The click must copy
    // the item text into the name box and fill the summary.
    void summaryOfTheClickedFile()
    {
        QFETCH(QString, file);
        QFETCH(QString, summary);
        frmLocalLoad dlg(m_program.path());
        showDialog(dlg);
        dlg.Dir1->setPath(rubrics());
        clickFile(dlg, file);
        QCOMPARE(dlg.txtFileName->text(), file);
        QCOMPARE(dlg.txtSummary->toPlainText(), summary);
    }

    // gone.rub is listed and then deleted before the click, so the failed read must give the
    // placeholder rather than leave old text.
    void vanishedFileHasNoSummary()
    {
        frmLocalLoad dlg(m_program.path());
        showDialog(dlg);
        writeBytes(rubrics() + "/gone.rub", QByteArray(1, ESC) + "Here" + ESC + ESC);
        dlg.Dir1->setPath(rubrics());
        QFile::remove(rubrics() + "/gone.rub");
        clickFile(dlg, "gone.rub");
        QCOMPARE(dlg.txtSummary->toPlainText(), QStringLiteral("No Summary Available"));
    }

    // Moving to the empty "Term 2" must clear the name and the summary, not just the list.
    void changingFolderEmptiesNameAndSummary()
    {
        frmLocalLoad dlg(m_program.path());
        showDialog(dlg);
        dlg.Dir1->setPath(rubrics());
        clickFile(dlg, "both.rub");
        QCOMPARE(dlg.txtFileName->text(), QStringLiteral("both.rub"));
        dlg.Dir1->setPath(rubrics() + "/Term 2");
        QCOMPARE(dlg.txtFileName->text(), QString());
        QCOMPARE(dlg.txtSummary->toPlainText(), QStringLiteral("No Summary Available"));
        QCOMPARE(dlg.File1->count(), 0);
        QCOMPARE(dlg.txtLocation->text(), QDir(rubrics() + "/Term 2").absolutePath());
    }

    // exec runs its own event loop, so a zero-delay timer queues the clicks to run inside it. The
    // second run expects bCancelled false after the first set it true, so Open with a name must
    // leave it false.
    void openNeedsAFileNameCancelAlwaysCloses()
    {
        frmLocalLoad dlg(m_program.path());
        // "&Open" with no name: the dialog stays.
        QTimer::singleShot(0, &dlg, [&] {
            QTest::mouseClick(dlg.cmdOpen, Qt::LeftButton);
            QVERIFY(dlg.isVisible());
            QVERIFY(!dlg.bCancelled);
            QTest::mouseClick(dlg.cmdCancel, Qt::LeftButton);
        });
        dlg.exec();
        QVERIFY(dlg.bCancelled);
        QVERIFY(!dlg.isVisible());

        // With a name, "&Open" ends the dialog not cancelled.
        QTimer::singleShot(0, &dlg, [&] {
            dlg.txtFileName->setText("both.rub");
            QTest::mouseClick(dlg.cmdOpen, Qt::LeftButton);
        });
        dlg.exec();
        QVERIFY(!dlg.bCancelled);
        QVERIFY(!dlg.isVisible());
    }

    // A double click in the file list fills the name and ends the dialog the way Open does.
    void doubleClickOpensTheFile()
    {
        frmLocalLoad dlg(m_program.path());
        dlg.Dir1->setPath(rubrics());
        QTimer::singleShot(0, &dlg, [&] {
            const int row = rowOf(dlg.File1, "taskonly.rub");
            doubleClick(dlg.File1, row);
        });
        dlg.exec();
        QVERIFY(!dlg.bCancelled);
        QCOMPARE(dlg.txtFileName->text(), QStringLiteral("taskonly.rub"));
    }

    // close() takes the same path as the window's close box, and the dialog must record that as a
    // cancel.
    void closeBoxCountsAsCancel()
    {
        frmLocalLoad dlg(m_program.path());
        QTimer::singleShot(0, &dlg, [&] { dlg.close(); });
        dlg.exec();
        QVERIFY(dlg.bCancelled);
    }

    // science.rtm does not match the initial pattern, so the list starts empty. Typed text neither
    // refilters nor clears the name; Return applies the pattern and empties the name box.
    void enterInTheFileTypeBoxRefilters()
    {
        frmLocalLoad dlg(m_program.path());
        showDialog(dlg);
        dlg.Dir1->setPath(m_program.path() + "/templates");
        QCOMPARE(dlg.File1->count(), 0);
        dlg.txtFileName->setText("x");
        dlg.cmbFileType->setFocus();
        QTest::keyClicks(dlg.cmbFileType, "*.rtm");
        QCOMPARE(dlg.File1->count(), 0); // typing alone does not refilter
        QCOMPARE(dlg.txtFileName->text(), QStringLiteral("x"));
        QTest::keyClick(dlg.cmbFileType, Qt::Key_Return);
        QCOMPARE(test::listItems(*dlg.File1), QStringList{"science.rtm"});
        QCOMPARE(dlg.txtFileName->text(), QString());
        QCOMPARE(dlg.File1->pattern(), QStringLiteral("*.rtm"));
    }

    // Choosing an entry by index applies it at once, with no Return and no shown dialog.
    void choosingTheFileTypeFromTheListRefilters()
    {
        frmLocalLoad dlg(m_program.path());
        dlg.Dir1->setPath(rubrics());
        dlg.cmbFileType->clearAll();
        dlg.cmbFileType->addItemText("*.txt");
        dlg.cmbFileType->setListIndex(0);
        QCOMPARE(test::listItems(*dlg.File1), QStringList{"notes.txt"});
    }

    // TestMessenger records what the dialog reports, with title and icon. The second volume is a
    // path that does not exist, so choosing it must report the error and restore the drive, folder
    // and location.
    void driveNotReadyGoesBack()
    {
        test::TestMessenger messages;
        frmLocalLoad dlg(m_program.path());
        dlg.Dir1->setPath(rubrics());
        const QString before = dlg.Drive1->drive();
        dlg.Drive1->setVolumes(QStringList{before, m_program.filePath("no-such-volume")});
        dlg.Drive1->setDrive(m_program.filePath("no-such-volume"));
        QCOMPARE(messages.texts(), QStringList{"The device is not ready."});
        QCOMPARE(messages.messages().first().title, QStringLiteral("Device not ready"));
        QCOMPARE(messages.messages().first().icon, MsgIcon::Critical);
        QCOMPARE(dlg.Drive1->drive(), before);
        QCOMPARE(dlg.Dir1->path(), QDir(rubrics()).absolutePath());
        QCOMPARE(dlg.txtLocation->text(), QDir(rubrics()).absolutePath());
    }

    // Both volumes are readable, so no message is recorded and the folder list moves to the chosen
    // volume.
    void readableDriveShowsItsRoot()
    {
        test::TestMessenger messages;
        frmLocalLoad dlg(m_program.path());
        dlg.Drive1->setVolumes(QStringList{DriveListBox::driveOf(m_program.path()), m_program.path()});
        dlg.Drive1->setDrive(m_program.path()); // a readable folder stands for a mounted volume
        QVERIFY(messages.texts().isEmpty());
        QCOMPARE(dlg.Dir1->path(), QDir(m_program.path()).absolutePath());
        QCOMPARE(dlg.txtLocation->text(), dlg.Dir1->path());
    }

    // A DriveListBox built on its own has one row per mounted volume; the test assumes a "/" root
    // is mounted.
    void driveListHoldsTheMountedVolumes()
    {
        const QStringList volumes = DriveListBox::mountedVolumes();
        QVERIFY(volumes.contains(QStringLiteral("/")));
        DriveListBox box;
        QCOMPARE(box.count(), volumes.size());
    }

    // At 500 the list moves 500 twips to the left and grows 500 wider, so its right edge stays at
    // 2025 twips; at 0 it returns to its first rectangle.
    void scrollBarSlidesTheFileList()
    {
        frmLocalLoad dlg(m_program.path());
        dlg.scrlFileBox->setValue(500);
        QCOMPARE(dlg.File1->geometry(), twipsRect(-500, 450, 2525, 1845));
        dlg.scrlFileBox->setValue(0);
        QCOMPARE(dlg.File1->geometry(), twipsRect(0, 450, 2025, 1845));
    }
};

// QTEST_MAIN creates the application object the widgets need and runs the private slots in
// declaration order, initTestCase first.
QTEST_MAIN(TestLocalLoad)
#include "tst_localload.moc"
