// The document commands on real widgets over a copy of the shipped Elementary program folder: New, Open,
// Template and Save with their dialogs answered, the hand-written rubric files, and the failures that must
// keep the teacher's work.
#include "data/DataModule.h"
#include "data/ErrorLog.h"
#include "data/HeaderDatabase.h"
#include "data/TeacherSchoolData.h"
#include "document/clsRubric.h"
#include "support/FileBytes.h"
#include "support/FullDisk.h"
#include "support/GuiDriving.h"
#include "support/TestSession.h"
#include "ui/mainwindow/DocumentCommands.h"
#include "ui/dialogs/LocalFileControls.h"
#include "ui/controls/SpellTextBox.h"
#include "ui/mainwindow/TabInformationPage.h"
#include "ui/mainwindow/TabPrintFormatPage.h"
#include "ui/mainwindow/TabPrintPage.h"
#include "ui/mainwindow/TabSetupPage.h"
#include "ui/controls/VbControls.h"
#include "ui/controls/VbTabControl.h"
#include "ui/controls/VbTextBox.h"
#include "ui/dialogs/frmLocalLoad.h"
#include "ui/mainwindow/frmMain.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>

using namespace vy;
using vy::test::chooseFromList;
using vy::test::pickInOpenDialog;
using vy::test::readBytes;
using vy::test::typeInto;
using vy::test::whenModalShows;

namespace {

// Every save question this file checks must match this text exactly. It is compared as the first
// recorded message after New, Open, close or Quit meets a rubric with unsaved changes.
const QString kSaveQuestion = QStringLiteral("Do you wish to save changes made to this rubric?");
// The refusal text is compared whole, with its double blanks and the CR LF before the second
// sentence. Any change to the wording the program shows must be made here as well.
const QString kOtherLevel = QStringLiteral(
    "This rubric was made with a different version of the Vellumry.  It cannot be opened with your version. "
    "\r\n(i.e. If you have the elementary version, this could be a high school rubric.)");

// VY_SOURCE_DIR is a compile definition, so this path points into the source tree. Tests that open
// or change a fixture first copy it into the session's folder (copyFixture) or write an altered
// copy there, so the files in the source tree are only read.
QString fixture(const QString& name)
{
    return QStringLiteral(VY_SOURCE_DIR "/tests/fixtures/rubrics/") + name;
}

// Expectation texts in list order. The lists taken before a save and after an open are compared as
// lists, so a reordering on load fails the test.
QStringList expectationsOf(const clsRubric& rubric)
{
    QStringList out;
    for (const auto& e : *rubric.Expectations())
        out << e->Expectation();
    return out;
}

// Every criterion as "category|id|description|level 1|…|level 4".
QStringList criteriaOf(const clsRubric& rubric)
{
    QStringList out;
    // The first field is the loop index into the categories, not any stored number. Criteria come
    // out category by category and, inside one, in list order, so the comparison also checks that
    // order survives a save and an open.
    for (int c = 0; c < clsCategories::kCount; ++c) {
        for (const auto& criterion : *rubric.Categories()->byIndex(c)) {
            QStringList parts{QString::number(c), QString::number(criterion->ID()), criterion->Description()};
            // Each level's description follows in list order. With four levels a line has six '|'
            // separators, which sampleTemplatesOfAFreshInstall counts.
            for (const auto& level : *criterion->Levels())
                parts << level->Description();
            out << parts.join(QLatin1Char('|'));
        }
    }
    return out;
}

// What the Print Format and Print tabs show: "<orientation option> <font size box> <framed picture>".
QString printControls(frmMain& w)
{
    // Both tab pages are read straight from their widgets, not from gRubric. This checks what the
    // window shows after a New or an Open.
    const TabPrintPage& print = *w.print();
    const TabPrintFormatPage& format = *w.printFormat();
    // "none" appears only when neither orientation option is checked, so a result of "none" means
    // the Print tab was never filled.
    const QString orientation = print.optOrientation[0]->isChecked()   ? QStringLiteral("portrait")
                                : print.optOrientation[1]->isChecked() ? QStringLiteral("landscape")
                                                                       : QStringLiteral("none");
    // Lists the index of every visible selection frame. For example, "0" when only frame 0 shows,
    // "" when neither shows, and "01" when both show. The tests expect layout 2 to frame index 0
    // and layout 3 to frame index 1.
    QString framed;
    for (int i = 0; i < 2; ++i)
        if (!format.rctSelectedFormat[i]->isHidden())
            framed += QString::number(i);
    return orientation + QLatin1Char(' ') + print.txtfontsize->text() + QLatin1Char(' ') + framed;
}

// The session's dialogs with the program's real save dialog in front of them, so the teacher types the
// name into the dialog the program shows; every other dialog is still answered by the test.
class RealSaveDialog final : public Dialogs {
public:
    // The order matters. m_real is read while no override is installed, and only then does this
    // object install itself. Reading dialogs() after setDialogs(this) would make saveFile call
    // itself without end.
    explicit RealSaveDialog(test::TestDialogs& others) : m_others(others)
    {
        setDialogs(nullptr);
        m_real = &dialogs();
        setDialogs(this);
    }
    // Restores m_others, not whatever was installed before. So this object must be made while the
    // session's test dialogs are in place and must go before the session does, as the
    // function-local object in aNameWithADotGetsItsTypesExtension does.
    ~RealSaveDialog() override { setDialogs(&m_others); }
    // Copying is deleted because each copy's destructor would reinstall the test dialogs, and a
    // copy's m_real would still be shared.
    RealSaveDialog(const RealSaveDialog&) = delete;
    RealSaveDialog& operator=(const RealSaveDialog&) = delete;

    // Only the save dialog is real. Open answers queued with pickInOpenDialog and answerFileNext,
    // print dialogs and desktop opens still go to the test dialogs.
    QString saveFile(QWidget* parent, const FileDialogRequest& request) override
    {
        return m_real->saveFile(parent, request);
    }
    QString openFile(QWidget* parent, const FileDialogRequest& request) override
    {
        return m_others.openFile(parent, request);
    }
    bool printDialog(QWidget* parent, QPrinter& printer) override
    {
        return m_others.printDialog(parent, printer);
    }
    bool openWithDesktop(const QString& pathOrUrl) override { return m_others.openWithDesktop(pathOrUrl); }

private:
    test::TestDialogs& m_others;
    Dialogs* m_real = nullptr;
};

} // namespace

// init() builds a fresh session before each test function, and each data row counts as its own
// run. cleanup() destroys it afterwards, so no window, file or queued answer carries over from one
// test to the next.
class TestDocumentCommands : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestSession> m_session;

    // These accessors dereference the session's window and tab pages. Call them only after
    // openWindow().
    frmMain& w() { return *m_session->window; }
    TabInformationPage& page() { return *w().information(); }
    DocumentCommands& commands() { return *w().documents(); }
    // Reads through the global gRubric, so it always follows whichever rubric the last New, Open
    // or Template put there. Keep copies of values, not references, across such commands.
    clsInfo& info() { return *gRubric->Info(); }
    QString rubrics() const { return m_session->folder.filePath(QStringLiteral("rubrics")); }
    QString templates() const { return m_session->folder.filePath(QStringLiteral("templates")); }

    // An empty command line opens the window with no rubric. commandLineFileOpensAsOpenDoes passes
    // a rubric path instead.
    void openWindow(const QString& commandLine = {}) { m_session->openWindow(commandLine); }

    // "Create a New Rubric" is on "Setup": go there first, as the teacher must.
    void clickNew()
    {
        // The tab must really change before the click. The QCOMPARE below stops only this helper
        // on failure, and the calling test then reports the failure without running the click.
        w().tabMain->setTab(TabIndex::Setup);
        QCOMPARE(w().tabMain->Tab(), TabIndex::Setup);
        // Calls the command's handler directly. Any save question it raises is answered from the
        // messenger's queue, so a test must queue that answer before calling.
        commands().cmdNew_Click();
    }
    void clickOpen()
    {
        // Unlike clickNew, this does not check the tab. The open dialog's answer must already be
        // queued with pickInOpenDialog, or the load dialog is cancelled.
        w().tabMain->setTab(TabIndex::Setup);
        commands().cmdOpen_Click();
    }

    void copyFixture(const QString& name, const QString& folder)
    {
        // QFile::copy refuses to replace an existing file, so a fixture can be copied into a
        // folder only once per session. A second copy would fail this QVERIFY.
        QVERIFY(QFile::copy(fixture(name), folder + QLatin1Char('/') + name));
    }

    // A new rubric for Grade 7 history with a title, as the teacher starts one.
    void startHistoryRubric(const QString& title)
    {
        // clickNew is called first, so any save question raised here must already have an answer
        // queued by the caller.
        clickNew();
        // The grade is chosen before the course because the course list holds only the chosen
        // grade's courses, and "HIS7:History" is in the Grade 7 list.
        chooseFromList(page().cbxGrade, QStringLiteral("Grade 7"));
        chooseFromList(page().cbxCourse, QStringLiteral("HIS7:History"));
        typeInto(page().txtTitle, title);
        // Clears the messages recorded so far, so each caller's checks see only what its own
        // command shows.
        m_session->messenger.clear();
    }

private slots:
    // Qt's test mode points QStandardPaths at test locations, so nothing is written into the
    // user's real standard folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // startSession fills m_session with a new folder, messenger and dialogs. The window itself
    // appears only with openWindow().
    void init() { test::startSession(m_session); }
    // Destroying the session closes its window. Tests that need their own teardown order reset it
    // themselves, as the full-disk test does.
    void cleanup() { m_session.reset(); }

    // ---- New ----

    void newShowsANewRubricOnInformation()
    {
        openWindow();
        clickNew();
        // New switches from Setup to Information, and the tab control must be enabled again, not
        // left disabled.
        QCOMPARE(w().tabMain->Tab(), TabIndex::Information);
        QVERIFY(w().tabMain->isEnabled());
        QCOMPARE(w().state().mintRubricKind, RubricKind::New);
        QVERIFY(!w().state().mblnRubricChanged);
        // The caption puts the rubric title, here empty, between the dashes and ends with "New
        // Rubric" because there is no file yet.
        QCOMPARE(w().windowTitle(), QStringLiteral("Vellumry  -  - New Rubric"));
        QVERIFY(m_session->messenger.texts().isEmpty());

        // The new rubric's defaults, with the school and the last teacher of the system database.
        QCOMPARE(gRubric->FilePath(), QString());
        QCOMPARE(info().Title(), QString());
        QCOMPARE(info().CourseID(), -1);
        QCOMPARE(info().School(), QStringLiteral("Cedar Hollow Public School"));
        QCOMPARE(info().SchoolAddress(), QStringLiteral("42 Orchard Lane\r\nAlder Bay, ON  K0L 2X0"));
        QCOMPARE(info().Teacher(), QStringLiteral("Mr. Daniel Okafor"));
        // The rubric holds clsInfo's default date, while the box below shows today formatted "ddd,
        // MMM d, yyyy" in the system locale.
        QCOMPARE(info().AssignmentDate(), clsInfo::defaultAssignmentDate());
        QCOMPARE(gRubric->PrintOptions()->FontSize(), qint16(8));
        QCOMPARE(gRubric->PrintOptions()->Layout(), 2);
        QCOMPARE(gRubric->Expectations()->Count(), 0);

        // The window: empty boxes, today in the box, the first grade and its courses.
        QCOMPARE(page().txtTitle->text(), QString());
        QCOMPARE(page().txtDate->text(),
                 QLocale::system().toString(QDate::currentDate(), QStringLiteral("ddd, MMM d, yyyy")));
        QCOMPARE(page().txtSchoolName->text(), QStringLiteral("Cedar Hollow Public School"));
        // A new rubric starts on the first grade, slot 0. Its list offers three courses, but none
        // is chosen, so the course text is empty.
        QCOMPARE(page().cbxGrade->text(), QStringLiteral("Grade 4"));
        QCOMPARE(modData().criteriaSlot, 0);
        QCOMPARE(page().cbxCourse->count(), 3);
        QCOMPARE(page().cbxCourse->text(), QString());
    }

    // After New the teacher types the title at once, with the mouse or the keyboard on "Setup".
    void newPutsTheKeyboardFocusInTheTitle()
    {
        openWindow();
        QTest::mouseClick(w().setup()->cmdNew, Qt::LeftButton);
        QCOMPARE(w().tabMain->Tab(), TabIndex::Information);
        // focusWidget is checked at once. hasFocus is polled with QTRY_VERIFY because it turns
        // true only when the window is active, which may happen later.
        QCOMPARE(w().focusWidget(), static_cast<QWidget*>(page().txtTitle));
        QTRY_VERIFY(page().txtTitle->hasFocus());
        // Keys go to whatever widget has focus. They end up in the title only if New really put
        // focus there.
        QTest::keyClicks(w().focusWidget(), QStringLiteral("Volcanoes"));
        QCOMPARE(page().txtTitle->text(), QStringLiteral("Volcanoes"));
        QCOMPARE(info().Title(), QStringLiteral("Volcanoes"));

        // Again from another box, with the save question answered.
        page().txtDate->setFocus(Qt::MouseFocusReason);
        w().tabMain->setTab(TabIndex::Setup);
        // The typed title made the rubric changed, so this New asks the save question. No discards
        // the title.
        m_session->messenger.answerNext(MsgAnswer::No);
        w().setup()->cmdNew->setFocus(Qt::TabFocusReason);
        // Space on a focused push button clicks it. This is the keyboard route to New.
        QTest::keyClick(w().setup()->cmdNew, Qt::Key_Space);
        QCOMPARE(info().Title(), QString());
        QCOMPARE(w().focusWidget(), static_cast<QWidget*>(page().txtTitle));
        QTest::keyClicks(w().focusWidget(), QStringLiteral("Rocks"));
        QCOMPARE(page().txtTitle->text(), QStringLiteral("Rocks"));
    }

    void newAsksToSaveChanges_data()
    {
        QTest::addColumn<MsgAnswer>("answer");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("No starts afresh") << MsgAnswer::No << true;
        QTest::newRow("Cancel keeps the rubric") << MsgAnswer::Cancel << false;
        // Yes saves first. No file answer is queued, so the test's save dialog is cancelled, the
        // save fails, and New stops without replacing the rubric.
        QTest::newRow("Yes with the save dialog cancelled keeps it") << MsgAnswer::Yes << false;
    }
    void newAsksToSaveChanges()
    {
        QFETCH(MsgAnswer, answer);
        QFETCH(bool, replaced);
        openWindow();
        clickNew();
        typeInto(page().txtTitle, QStringLiteral("Unsaved work"));
        m_session->messenger.clear();
        m_session->messenger.answerNext(answer);
        clickNew();
        QCOMPARE(m_session->messenger.texts().value(0), kSaveQuestion);
        QCOMPARE(m_session->messenger.messages().value(0).buttons, MsgButtons::YesNoCancel);
        // When New stops, the typed title and the changed flag both survive.
        QCOMPARE(info().Title(), replaced ? QString() : QStringLiteral("Unsaved work"));
        QCOMPARE(w().state().mblnRubricChanged, !replaced);
        QVERIFY(w().tabMain->isEnabled());
    }

    // ---- Save ----

    void saveProposesCourseNumberAndTitleInRubrics()
    {
        openWindow();
        startHistoryRubric(QStringLiteral("Rocks/Soil: a study of the land"));
        // No file answer is queued, so the test dialogs record the request and return a cancel.
        commands().cmdSave_Click(); // the dialog is cancelled
        QCOMPARE(m_session->dialogs.fileRequests.size(), 1);
        const FileDialogRequest& r = m_session->dialogs.fileRequests.first();
        QCOMPARE(r.title, QStringLiteral("Save Rubric"));
        QCOMPARE(r.filter, QStringLiteral("Rubric Files (*.rub)|*.rub"));
        QCOMPARE(r.initialDir, rubrics());
        // Worked example: the title is cut to its first 15 characters, "Rocks/Soil: a s". The '/'
        // and ':' are then removed, giving "RocksSoil a s", which follows the course number and a
        // blank.
        QCOMPARE(r.proposedName, QStringLiteral("HIS7 RocksSoil a s.rub"));
        // A name typed without an extension gets ".rub", and the dialog asks before replacing a file
        // (tests/ui/common/tst_dialogs shows the real dialog doing both).
        QCOMPARE(r.defaultSuffix, QStringLiteral("rub"));
        QVERIFY(r.confirmOverwrite);
        // The cancelled save leaves the rubric changed and still new.
        QVERIFY(w().state().mblnRubricChanged);
        QCOMPARE(w().state().mintRubricKind, RubricKind::New);
    }

    void proposedNames_data()
    {
        QTest::addColumn<QString>("courseNumber");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");
        // As these rows show, the title is trimmed and cut to its first 15 characters, and then
        // every character a file name cannot hold is removed. For example, "Unit: Rocks/Min"
        // becomes "Unit RocksMin". A course number of "-1100" adds no prefix, and a name left
        // empty becomes "Rubric".
        QTest::newRow("course and long title") << "11"
                                               << "Unit: Rocks/Minerals of Canada"
                                               << "11 Unit RocksMin.rub";
        QTest::newRow("no course: trimmed title") << "-1100"
                                                  << "  Volcanoes  "
                                                  << "Volcanoes.rub";
        // The first 15 characters are "a\b/c?d:e<f>g*h". Removing the nine separators leaves
        // "abcdefgh", so "i" and "j" never reach the name.
        QTest::newRow("every character a file name cannot hold") << "MTH4"
                                                                 << "a\\b/c?d:e<f>g*h|i\"j"
                                                                 << "MTH4 abcdefgh.rub";
        QTest::newRow("course, no title") << "LNG4"
                                          << ""
                                          << "LNG4.rub";
        QTest::newRow("nothing at all") << "-1100"
                                        << ""
                                        << "Rubric.rub";
        // The title is not empty, but nothing of it survives the removal, so the fallback "Rubric"
        // applies exactly as for no title at all.
        QTest::newRow("only characters that go") << "-1100"
                                                 << "::??"
                                                 << "Rubric.rub";
    }
    void proposedNames()
    {
        QFETCH(QString, courseNumber);
        QFETCH(QString, title);
        QFETCH(QString, name);
        QCOMPARE(DocumentCommands::ProposedFileName(courseNumber, title), name);
    }

    void saveWritesAndMarksTheRubricSaved()
    {
        openWindow();
        startHistoryRubric(QStringLiteral("Fur Trade"));
        const QString path = rubrics() + QStringLiteral("/fur.rub");
        m_session->dialogs.answerFileNext(path);
        commands().cmdSave_Click();
        QVERIFY(QFile::exists(path));
        QCOMPARE(gRubric->FilePath(), path);
        // A successful save clears the changed flag and turns the kind to File. The caption below
        // then carries the full path in parentheses.
        QVERIFY(!w().state().mblnRubricChanged);
        QCOMPARE(w().state().mintRubricKind, RubricKind::File);
        QCOMPARE(w().windowTitle(), QStringLiteral("Vellumry  - Fur Trade - (%1)").arg(path));
        QVERIFY(m_session->messenger.texts().isEmpty());

        // Saving again proposes its own file, and writes over it without a question.
        typeInto(page().txtTitle, QStringLiteral(" II"));
        m_session->dialogs.answerFileNext(path);
        commands().cmdSave_Click();
        // A rubric with a file proposes its own file name in the rubrics folder, rather than one
        // built from course and title.
        QCOMPARE(m_session->dialogs.fileRequests.last().proposedName, QStringLiteral("fur.rub"));
        QCOMPARE(m_session->dialogs.fileRequests.last().initialDir, rubrics());
        // Saving over its own file asks nothing. Compare savingOverAnotherFileAsksFirst, where a
        // different existing file raises a question.
        QVERIFY(m_session->messenger.texts().isEmpty());
        QVERIFY(readBytes(path).contains("Fur Trade II"));
    }

    void savingOverAnotherFileAsksFirst_data()
    {
        QTest::addColumn<MsgAnswer>("answer");
        QTest::newRow("No keeps the other file") << MsgAnswer::No;
        QTest::newRow("Yes writes over it") << MsgAnswer::Yes;
    }
    void savingOverAnotherFileAsksFirst()
    {
        QFETCH(MsgAnswer, answer);
        openWindow();
        startHistoryRubric(QStringLiteral("Fur Trade"));
        const QString other = rubrics() + QStringLiteral("/other.rub");
        // Creates a foreign file with known bytes, so the last checks can tell whether the save
        // wrote over it.
        QFile f(other);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("keep me");
        f.close();
        m_session->dialogs.answerFileNext(other);
        m_session->messenger.answerNext(answer);
        // SaveRubric is called directly to get its result. It is true only when the file was
        // written.
        const bool saved = commands().SaveRubric();
        QCOMPARE(m_session->messenger.texts(),
                 QStringList{"Are you sure you want to overwrite the file: " + other + "?"});
        QCOMPARE(m_session->messenger.messages().first().icon, MsgIcon::Exclamation);
        QCOMPARE(m_session->messenger.messages().first().buttons, MsgButtons::YesNo);
        QCOMPARE(saved, answer == MsgAnswer::Yes);
        // No leaves the foreign file byte for byte. Yes replaces its contents with the rubric.
        QCOMPARE(readBytes(other) == "keep me", answer == MsgAnswer::No);
        // A refused overwrite counts as no save, so the rubric stays changed.
        QCOMPARE(w().state().mblnRubricChanged, answer == MsgAnswer::No);
    }

    // The teacher types a name with a dot into the real save dialog of Save or of "MSWord Export" and
    // presses Enter: the file gets its type's extension (blanks after the name dropped), and the open
    // dialog lists the saved rubric.
    void aNameWithADotGetsItsTypesExtension_data()
    {
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written"); // in the program folder
        // Row example: "Unit 2.1 fractions" has a dot, yet ".1 fractions" is not taken as an
        // extension. The file gets ".rub" appended.
        QTest::newRow("Save") << true << "Unit 2.1 fractions" << "rubrics/Unit 2.1 fractions.rub";
        QTest::newRow("MSWord Export") << false << "poster v1.2" << "export/poster v1.2.doc";
        QTest::newRow("Save, a blank after the name")
            << true << "Unit 2.1 notes.rub " << "rubrics/Unit 2.1 notes.rub";
        QTest::newRow("MSWord Export, a blank after the name")
            << false << "poster v1.2 " << "export/poster v1.2.doc";
    }
    void aNameWithADotGetsItsTypesExtension()
    {
        QFETCH(bool, save);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        openWindow();
        startHistoryRubric(QStringLiteral("Fractions"));
        if (!save) {
            // Export is on the Print tab, and the switch must take effect before the export button
            // is clicked.
            w().tabMain->setTab(TabIndex::Print);
            QCOMPARE(w().tabMain->Tab(), TabIndex::Print);
            m_session->messenger.clear();
            // Export asks whether to open the file in Word afterwards, and No is queued here.
            m_session->messenger.answerNext(MsgAnswer::No); // not opened in the word processor
        }
        // Lives until the function returns. Its destructor then reinstalls the test dialogs,
        // including on the early return after the export checks.
        const RealSaveDialog realSave(m_session->dialogs);
        // The callback runs when a QFileDialog becomes modal. It finds the name box of Qt's
        // widget-based dialog by object name, so the QVERIFY fails if that box is absent.
        whenModalShows<QFileDialog>([typed](QFileDialog& dialog) {
            auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(edit);
            // Selecting all first makes the typed name replace the name the program proposed,
            // instead of being added to it.
            edit->selectAll();
            QTest::keyClicks(edit, typed);
            QTest::keyClick(edit, Qt::Key_Return);
        });
        // The cast gives both branches of the conditional the same QWidget* type.
        QTest::mouseClick(save ? static_cast<QWidget*>(w().cmdSave) : w().print()->cmdExport, Qt::LeftButton);
        const QString path = m_session->folder.filePath(written);
        QVERIFY2(QFileInfo(path).isFile(), qPrintable(path));
        // The name exactly as typed, with no extension or with its trailing blank, must not have
        // been written beside the expected file.
        QVERIFY(!QFileInfo::exists(QFileInfo(path).dir().filePath(typed)));
        if (!save) {
            QCOMPARE(m_session->messenger.texts(),
                     QStringList{"Do you want to open the file in Word after it has been exported?"});
            // The exported ".doc" file begins as RTF, which is all this row checks about its
            // contents.
            QVERIFY(readBytes(path).startsWith("{\\rtf1"));
            return;
        }
        QCOMPARE(gRubric->FilePath(), path);
        // The save just cleared the changed flag, so New raises no question and needs no queued
        // answer.
        clickNew(); // nothing unsaved: no question
        QCOMPARE(gRubric->FilePath(), QString());
        // Queues the name for the next load dialog. The rubric saved through the real dialog must
        // be listed there and load under its full path.
        pickInOpenDialog(QFileInfo(path).fileName());
        clickOpen();
        QCOMPARE(gRubric->FilePath(), path);
        QCOMPARE(info().Title(), QStringLiteral("Fractions"));
    }

    void saveNeedsATabAndTheSchool()
    {
        openWindow();
        // With no rubric yet, Save only asks for an option. It opens no file dialog.
        commands().cmdSave_Click();
        QCOMPARE(m_session->messenger.texts(), QStringList{"Please select an option before saving."});
        QVERIFY(m_session->dialogs.fileRequests.isEmpty());

        clickNew();
        // Clearing the box empties the school. The next Save must catch this before any file
        // dialog opens.
        page().txtSchoolName->clear();
        m_session->messenger.clear();
        w().tabMain->setTab(TabIndex::Setup); // the school message sends the teacher back
        // Leaving Information also raised the school message, so the list is cleared again and
        // only what Save shows is checked.
        m_session->messenger.clear();
        w().tabMain->setTab(TabIndex::Information);
        commands().cmdSave_Click();
        QCOMPARE(
            m_session->messenger.texts().value(0),
            QStringLiteral("You should enter a school name and address.\r\nYou need to do this ONLY ONCE"));
        // Save does not move the teacher away from Information, and it stops before asking for a
        // file name.
        QCOMPARE(w().tabMain->Tab(), TabIndex::Information);
        QVERIFY(m_session->dialogs.fileRequests.isEmpty());
    }

    void aFailedSaveKeepsTheChangesAndTheWindow()
    {
        openWindow();
        startHistoryRubric(QStringLiteral("Unsaved"));
        const QString caption = w().windowTitle();
        // The folder does not exist in the session folder, so the writer fails on every attempt.
        const QString nowhere = m_session->folder.filePath(QStringLiteral("no-such-folder/x.rub"));

        m_session->dialogs.answerFileNext(nowhere);
        commands().cmdSave_Click();
        // Only the writer's own message is shown. The command adds none after it.
        QCOMPARE(m_session->messenger.messages().size(), 1); // the writer's own message
        QVERIFY(w().state().mblnRubricChanged);
        QCOMPARE(w().state().mintRubricKind, RubricKind::New);
        // A failed save leaves the rubric without a file and keeps the previous caption.
        QCOMPARE(gRubric->FilePath(), QString());
        QCOMPARE(w().windowTitle(), caption);

        // Closing: Yes to the question, and the save fails again: the window stays.
        m_session->messenger.clear();
        m_session->messenger.answerNext(MsgAnswer::Yes);
        m_session->dialogs.answerFileNext(nowhere);
        // Yes saves first. The save fails, so close() returns false and the window stays visible.
        QVERIFY(!w().close());
        QVERIFY(w().isVisible());
        QCOMPARE(m_session->messenger.texts().value(0), kSaveQuestion);

        // Quit: the same, and the program goes on.
        m_session->messenger.clear();
        m_session->messenger.answerNext(MsgAnswer::Yes);
        m_session->dialogs.answerFileNext(nowhere);
        // Quit follows the same path. The program must not end while the changes are still
        // unsaved.
        w().cmdQuit_Click();
        QVERIFY(!m_session->messenger.programEnded());
        QVERIFY(w().state().mblnRubricChanged);
    }

    // The disk fills between two saves: the second save keeps the file of the first byte for byte, tells
    // the teacher, and leaves the rubric marked as changed, so closing still asks and Quit does not end
    // the program when the save fails again.
    void saveOntoAFullDiskKeepsTheFileAndTheChanges_data()
    {
        QTest::addColumn<bool>("tmpfs");
        QTest::addColumn<int>("criteria");
        QTest::newRow("file size limit, small rubric") << false << 0;
        QTest::newRow("file size limit, 2000 criteria") << false << 2000;
        QTest::newRow("64 KiB tmpfs, small rubric") << true << 0;
        QTest::newRow("64 KiB tmpfs, 2000 criteria") << true << 2000;
    }
    void saveOntoAFullDiskKeepsTheFileAndTheChanges()
    {
        QFETCH(bool, tmpfs);
        QFETCH(int, criteria);
        // Made for every row. It mounts only where permitted, so only the rows that need it are
        // skipped.
        test::SmallTmpfs disk(64);
        if (tmpfs && !disk.available())
            QSKIP("a tmpfs can be mounted only by root where mount is allowed");
        openWindow();
        startHistoryRubric(QStringLiteral("Fur Trade"));
        const QString path = (tmpfs ? disk.path() : rubrics()) + QStringLiteral("/fur.rub");
        m_session->dialogs.answerFileNext(path);
        QVERIFY(commands().SaveRubric());
        const QByteArray saved = readBytes(path);
        QVERIFY(saved.contains("Fur Trade"));

        typeInto(page().txtTitle, QStringLiteral(" II"));
        // Criterion numbers start at 200000 and rise by one. With 2000 criteria the second save is
        // far larger than the first.
        for (int i = 0; i < criteria; ++i) {
            const QString text = QStringLiteral("Criterion %1 of a long rubric").arg(i);
            auto criterion = gRubric->Categories()->KnowledgeCriteria()->Add(200000 + i, text, text);
            for (int level = 1; level <= 4; ++level)
                criterion->Levels()->Add(QStringLiteral("Level %1").arg(level));
        }
        QVERIFY(w().state().mblnRubricChanged);
        const QString caption = w().windowTitle();
        m_session->messenger.clear();
        // Held in a unique_ptr so the limit can be lifted at a chosen point. Rows without tmpfs
        // set it here to the size of the first file.
        std::unique_ptr<test::FileSizeLimit> limit;
        if (tmpfs)
            disk.fill();
        else
            limit = std::make_unique<test::FileSizeLimit>(saved.size()); // the changed rubric is longer

        m_session->dialogs.answerFileNext(path);
        QVERIFY(!commands().SaveRubric());
        QCOMPARE(m_session->messenger.texts(),
                 QStringList{"Unkown Error has occured during Save.  Save aborted."});
        QCOMPARE(m_session->messenger.messages().first().title, QStringLiteral("Save Aborted"));
        // The file of the first save is unchanged byte for byte. The failed save did not cut it
        // short or replace it.
        QCOMPARE(readBytes(path), saved);
        QVERIFY(w().state().mblnRubricChanged);
        QCOMPARE(w().windowTitle(), caption);
        // Hidden files are listed as well, so a leftover temporary file is found even if its name
        // starts with a dot.
        QStringList left = QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden);
        // "filler" is dropped from the list because disk.fill() leaves it there on tmpfs.
        left.removeAll(QStringLiteral("filler"));
        // No file with "vytmp" in its name may remain beside the rubric after the failed save.
        QVERIFY2(left.filter(QStringLiteral("vytmp")).isEmpty(), qPrintable(left.join(u' ')));

        // Quit asks, the save fails again, and the program goes on with the changes.
        m_session->messenger.clear();
        m_session->messenger.answerNext(MsgAnswer::Yes);
        m_session->dialogs.answerFileNext(path);
        w().cmdQuit_Click();
        // Quit still asks because the changed flag survived the failed save.
        QCOMPARE(m_session->messenger.texts().value(0), kSaveQuestion);
        QVERIFY(!m_session->messenger.programEnded());
        QVERIFY(w().state().mblnRubricChanged);
        QCOMPARE(readBytes(path), saved);
        // The size limit is lifted before the session is torn down, so it no longer applies to
        // anything written during teardown.
        limit.reset();
        m_session.reset(); // the window goes while the disk is still mounted
    }

    // ---- Open ----

    void saveNewThenOpenRestoresEverything()
    {
        openWindow();
        startHistoryRubric(QStringLiteral("Fur Trade Routes"));
        // The box takes "\n", but the rubric stores "\r\n", as the check after the open shows.
        typeInto(page().txtDescription, QStringLiteral("Map the routes.\nName three forts."));
        // typeInto adds to the text already there, so the date box is emptied first.
        page().txtDate->clear();
        typeInto(page().txtDate, QStringLiteral("Mon, Mar 3, 2003"));
        typeInto(page().txtClassDescription, QStringLiteral("Period 4"));
        chooseFromList(page().ddTeacher, QStringLiteral("Ms. Priya Raman"));
        // The print options are set on the rubric, not through the widgets. printControls at the
        // end shows that Open puts them back into the widgets.
        gRubric->PrintOptions()->setOrientation(1);
        gRubric->PrintOptions()->setFontSize(11);
        gRubric->PrintOptions()->setLayout(3);
        gRubric->Expectations()->Add(QStringLiteral("A1 : Describe life in New France"),
                                     QStringLiteral("A1 : Describe life in New France"));
        gRubric->Expectations()->Add(QStringLiteral("A1.1 : Describe the fur trade"),
                                     QStringLiteral("A1.1 : Describe the fur trade"));
        // One criterion with number 44 and four levels. criteriaOf lists it with its category
        // index.
        auto criterion = gRubric->Categories()->ThinkingCriteria()->Add(
            44, QStringLiteral("Analyses a source"), QStringLiteral("Analyses a source"));
        for (const char* level : {"one", "two", "three", "four"})
            criterion->Levels()->Add(QLatin1String(level));
        // Plain copies: New writes its emptied boxes into the rubric it replaces.
        const QString savedSchool = info().School();
        const QString savedAddress = info().SchoolAddress();
        const QStringList savedExpectations = expectationsOf(*gRubric);
        const QStringList savedCriteria = criteriaOf(*gRubric);

        const QString path = rubrics() + QStringLiteral("/routes.rub");
        m_session->dialogs.answerFileNext(path);
        commands().cmdSave_Click();
        // The save cleared the changed flag, which is why the New below asks nothing.
        QVERIFY(!w().state().mblnRubricChanged);

        clickNew(); // nothing unsaved: no question
        QVERIFY(m_session->messenger.texts().isEmpty());
        QCOMPARE(info().Title(), QString());
        QCOMPARE(page().cbxGrade->text(), QStringLiteral("Grade 4"));

        pickInOpenDialog(QStringLiteral("routes.rub"));
        clickOpen();
        // After a successful Open the load dialog is no longer loaded.
        QVERIFY(!commands().isLocalLoadLoaded());
        QVERIFY(m_session->messenger.texts().isEmpty());
        QCOMPARE(gRubric->FilePath(), path);
        QCOMPARE(w().state().mintRubricKind, RubricKind::File);
        QVERIFY(!w().state().mblnRubricChanged);
        QCOMPARE(w().tabMain->Tab(), TabIndex::Information);
        QVERIFY(w().tabMain->isEnabled());
        QCOMPARE(w().windowTitle(), QStringLiteral("Vellumry  - Fur Trade Routes - (%1)").arg(path));

        QCOMPARE(info().Title(), QStringLiteral("Fur Trade Routes"));
        // The line break typed as "\n" comes back as "\r\n".
        QCOMPARE(info().Assignment(), QStringLiteral("Map the routes.\r\nName three forts."));
        QCOMPARE(info().AssignmentDate(), QStringLiteral("Mon, Mar 3, 2003"));
        QCOMPARE(info().Teacher(), QStringLiteral("Ms. Priya Raman"));
        QCOMPARE(info().ClassDescription(), QStringLiteral("Period 4"));
        QCOMPARE(info().School(), savedSchool);
        QCOMPARE(info().SchoolAddress(), savedAddress);
        // The course the teacher chose is stored by its number. The headers are then taken from
        // that course.
        QCOMPARE(info().CourseID(), 703);
        QCOMPARE(info().CategoryHeaders(), GetCourseHeaders(703));
        QCOMPARE(gRubric->PrintOptions()->Orientation(), 1);
        QCOMPARE(gRubric->PrintOptions()->FontSize(), qint16(11));
        QCOMPARE(gRubric->PrintOptions()->Layout(), 3);
        QCOMPARE(expectationsOf(*gRubric), savedExpectations);
        QCOMPARE(criteriaOf(*gRubric), savedCriteria);

        QCOMPARE(page().txtTitle->text(), QStringLiteral("Fur Trade Routes"));
        // The box shows "\n" again, while the rubric keeps "\r\n".
        QCOMPARE(page().txtDescription->text(), QStringLiteral("Map the routes.\nName three forts."));
        QCOMPARE(page().txtDate->text(), QStringLiteral("Mon, Mar 3, 2003"));
        QCOMPARE(page().ddTeacher->text(), QStringLiteral("Ms. Priya Raman"));
        QCOMPARE(page().txtClassDescription->text(), QStringLiteral("Period 4"));
        QCOMPARE(page().cbxGrade->text(), QStringLiteral("Grade 7"));
        QCOMPARE(page().cbxCourse->text(), QStringLiteral("HIS7:History"));
        QCOMPARE(modData().criteriaSlot, 3);
        // Landscape, font size 11, and frame 1 for layout 3.
        QCOMPARE(printControls(w()), QStringLiteral("landscape 11 1"));
    }

    void newShowsTheNewRubricsPrintOptions()
    {
        copyFixture(QStringLiteral("history7-new-france.rub"), rubrics());
        openWindow();
        // Before any rubric the print widgets show portrait, size 8 and frame 0.
        QCOMPARE(printControls(w()), QStringLiteral("portrait 8 0"));
        pickInOpenDialog(QStringLiteral("history7-new-france.rub"));
        clickOpen();
        // The fixture opens as landscape, size 10, and layout 2 framed at index 0.
        QCOMPARE(printControls(w()), QStringLiteral("landscape 10 0"));
        // Clicking picture 1 sets layout 3 and marks the rubric changed. That is why the New below
        // asks its question.
        w().printFormat()->imgLayout_Click(1);
        QCOMPARE(printControls(w()), QStringLiteral("landscape 10 1"));
        QCOMPARE(gRubric->PrintOptions()->Layout(), 3);

        m_session->messenger.answerNext(MsgAnswer::No); // the level order was changed
        clickNew();
        // New puts back the defaults in both the widgets and the rubric, so the previous rubric's
        // options do not carry over.
        QCOMPARE(printControls(w()), QStringLiteral("portrait 8 0"));
        QCOMPARE(gRubric->PrintOptions()->Orientation(), 0);
        QCOMPARE(gRubric->PrintOptions()->FontSize(), qint16(8));
        QCOMPARE(gRubric->PrintOptions()->Layout(), 2);
        QVERIFY(!w().state().mblnRubricChanged);
    }

    void handWrittenRubricOpensOnItsGrade()
    {
        copyFixture(QStringLiteral("history7-new-france.rub"), rubrics());
        openWindow();
        // Set before the open. The school stored in the rubric file is not what the window shows.
        SaveSchoolName(QStringLiteral("Birch Grove School")); // the system database's school wins
        pickInOpenDialog(QStringLiteral("history7-new-france.rub"));
        clickOpen();

        QVERIFY(m_session->messenger.texts().isEmpty());
        QCOMPARE(w().state().mintRubricKind, RubricKind::File);
        QVERIFY(!w().state().mblnRubricChanged);
        QCOMPARE(w().tabMain->Tab(), TabIndex::Information);
        const QString path = rubrics() + QStringLiteral("/history7-new-france.rub");
        QCOMPARE(gRubric->FilePath(), path);
        QCOMPARE(w().windowTitle(), QStringLiteral("Vellumry  - New France Museum Exhibit - (%1)").arg(path));

        // Only the Grade 7 database holds course 703: the window switched to it.
        QCOMPARE(modData().criteriaSlot, 3);
        // The global grade string follows the switch, as do the grade and course boxes.
        QCOMPARE(gstrRubricGrade, QStringLiteral("Grade 7"));
        QCOMPARE(page().cbxGrade->text(), QStringLiteral("Grade 7"));
        QCOMPARE(page().cbxCourse->text(), QStringLiteral("HIS7:History"));

        QCOMPARE(page().txtTitle->text(), QStringLiteral("New France Museum Exhibit"));
        QCOMPARE(
            page().txtDescription->text(),
            QStringLiteral(
                "Build a museum exhibit about life in New France.\nInclude a map and two primary sources."));
        // The rubric keeps the description with "\r\n", while the box above shows "\n".
        QCOMPARE(info().Assignment(), QStringLiteral("Build a museum exhibit about life in New "
                                                     "France.\r\nInclude a map and two primary sources."));
        // The date is shown as stored, with its dot after the day name, not reformatted into the
        // box's own format.
        QCOMPARE(page().txtDate->text(), QStringLiteral("Tue. Mar 4, 2003"));
        QCOMPARE(page().ddTeacher->text(), QStringLiteral("Ms. Priya Raman"));
        QCOMPARE(page().txtClassDescription->text(), QStringLiteral("Period 3"));
        QCOMPARE(page().txtSchoolName->text(), QStringLiteral("Birch Grove School"));
        QCOMPARE(info().School(), QStringLiteral("Birch Grove School"));
        // The address box shows "\n" where the stored address has "\r\n".
        QCOMPARE(page().txtSchoolAddress->toPlainText(),
                 QStringLiteral("42 Orchard Lane\nAlder Bay, ON  K0L 2X0"));

        QCOMPARE(gRubric->PrintOptions()->FontSize(), qint16(10));
        QCOMPARE(gRubric->PrintOptions()->Orientation(), 1);
        QCOMPARE(gRubric->PrintOptions()->Layout(), 2); // saved as 0
        // The fixture's expectations flag comes back as -1.
        QCOMPARE(gRubric->PrintOptions()->ShowExpectations(), qint16(-1));
        QCOMPARE(expectationsOf(*gRubric),
                 (QStringList{
                     "A1 : Describe life in New France and British North America and the relationships among "
                     "the peoples who lived there",
                     "A1.1 : Describe the roles of First Nations, French settlers and British newcomers in "
                     "the fur trade"}));
        const QStringList criteria = criteriaOf(*gRubric);
        QCOMPARE(criteria.size(), 3);
        QVERIFY(criteria[0].startsWith(QStringLiteral("0|44|Analyses a primary source")));
        QVERIFY(criteria[1].startsWith(QStringLiteral("2|4|Adapts tone and vocabulary")));
        // The non-ASCII apostrophe and accent survive the load intact.
        QCOMPARE(criteria[2],
                 QStringLiteral(
                     "3|251377|Builds a model of a habitant\u2019s farm|Model is incomplete|"
                     "Model shows some d\u00e9tails|Model shows most details|Model shows every detail"));
        QCOMPARE(info().CategoryHeaders(), GetCourseHeaders(703));
    }

    void levelOrderIsNormalisedOnOpen_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("opened");
        // Rows: a stored 0 opens as 2, 1 and 4 open as 3, and 2 is kept.
        QTest::newRow("0 opens as 2") << QByteArray(" 0 ") << 2;
        QTest::newRow("1 opens as 3") << QByteArray(" 1 ") << 3;
        QTest::newRow("2 stays") << QByteArray(" 2 ") << 2;
        QTest::newRow("4 opens as 3") << QByteArray(" 4 ") << 3;
    }
    void levelOrderIsNormalisedOnOpen()
    {
        QFETCH(QByteArray, stored);
        QFETCH(int, opened);
        QByteArray bytes = readBytes(fixture(QStringLiteral("history7-new-france.rub")));
        // Field 13 (the level order) follows the orientation " 1 " and precedes "-1 \r\n".
        const QByteArray before = QByteArray("\x1b 1 \x1b 0 \x1b-1 \r\n");
        // The contains check ensures the replace below actually changes something, so the written
        // file differs from the fixture only in the level order.
        QVERIFY(bytes.contains(before));
        bytes.replace(before, "\x1b 1 \x1b" + stored + "\x1b-1 \r\n");
        QFile f(rubrics() + QStringLiteral("/order.rub"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        openWindow();
        pickInOpenDialog(QStringLiteral("order.rub"));
        clickOpen();
        // Only the normalised layout is checked. Orientation and the other fields come from the
        // unchanged fixture.
        QCOMPARE(gRubric->PrintOptions()->Layout(), opened);
    }

    void commandLineFileOpensAsOpenDoes()
    {
        copyFixture(QStringLiteral("history7-new-france.rub"), rubrics());
        const QString path = rubrics() + QStringLiteral("/history7-new-france.rub");
        // The path given on the command line loads as the open dialog would load it.
        openWindow(path);
        QCOMPARE(gRubric->FilePath(), path);
        QCOMPARE(w().state().mintRubricKind, RubricKind::File);
        QVERIFY(!w().state().mblnRubricChanged);
        QCOMPARE(w().tabMain->Tab(), TabIndex::Information);
        QCOMPARE(page().cbxCourse->text(), QStringLiteral("HIS7:History"));
        QCOMPARE(page().cbxGrade->text(), QStringLiteral("Grade 7"));
        QCOMPARE(w().windowTitle(), QStringLiteral("Vellumry  - New France Museum Exhibit - (%1)").arg(path));
        // Nothing is unsaved, so close() asks nothing and succeeds.
        QVERIFY(w().close()); // nothing to save
    }

    void theOtherBuildsRubricIsRefused()
    {
        copyFixture(QStringLiteral("highschool-english9.rub"), rubrics());
        openWindow();
        pickInOpenDialog(QStringLiteral("highschool-english9.rub"));
        clickOpen();
        QCOMPARE(m_session->messenger.texts(), QStringList{kOtherLevel});
        QCOMPARE(m_session->messenger.messages().first().title, QStringLiteral("Invalid rubric file"));
        QCOMPARE(m_session->messenger.messages().first().icon, MsgIcon::Critical);
        // After the refusal the kind is None and the changed flag is clear, and the window is back
        // on Setup.
        QCOMPARE(w().state().mintRubricKind, RubricKind::None);
        QVERIFY(!w().state().mblnRubricChanged);
        QCOMPARE(w().tabMain->Tab(), TabIndex::Setup);
        QVERIFY(w().tabMain->isEnabled());
        // The window shows the refused rubric: so does the caption.
        QCOMPARE(w().windowTitle(),
                 QStringLiteral("Vellumry  - %1 - (%2)")
                     .arg(info().Title(), rubrics() + QStringLiteral("/highschool-english9.rub")));
        // Guards the caption check above: an empty title would make it pass without proving that
        // the refused rubric is named.
        QVERIFY(!info().Title().isEmpty());
    }

    // Open ends with the refusal: nothing after it rewrites the caption.
    void openEndsAtTheRefusal()
    {
        copyFixture(QStringLiteral("history7-new-france.rub"), rubrics());
        copyFixture(QStringLiteral("highschool-english9.rub"), rubrics());
        openWindow(rubrics() + QStringLiteral("/history7-new-france.rub"));
        QString captionAtRefusal;
        // The callback runs while each message is shown. It records the caption at the moment of
        // the refusal.
        m_session->messenger.whileShown = [&](const test::RecordedMessage&) {
            captionAtRefusal = w().windowTitle();
        };
        pickInOpenDialog(QStringLiteral("highschool-english9.rub"));
        clickOpen();
        // Reset before the function returns, because the lambda holds a reference to a local
        // variable.
        m_session->messenger.whileShown = nullptr;
        QCOMPARE(m_session->messenger.texts(), QStringList{kOtherLevel});
        QCOMPARE(w().state().mintRubricKind, RubricKind::None);
        QVERIFY(!captionAtRefusal.isEmpty());
        // The caption seen at the refusal is still the caption afterwards, so nothing later
        // rewrote it.
        QCOMPARE(w().windowTitle(), captionAtRefusal);
    }

    // A rubric saved before a course was chosen opens again, without a course; one whose course is in
    // none of the grade databases is refused.
    void aRubricOpensByItsCourse_data()
    {
        QTest::addColumn<qint32>("courseID");
        QTest::addColumn<bool>("opens");
        QTest::newRow("saved before a course was chosen") << qint32(-1) << true;
        QTest::newRow("a course of no grade database") << qint32(999999) << false;
    }
    void aRubricOpensByItsCourse()
    {
        QFETCH(qint32, courseID);
        QFETCH(bool, opens);
        openWindow();
        clickNew();
        typeInto(page().txtTitle, QStringLiteral("Volcanoes"));
        // The course number is set on the rubric directly, bypassing the course box. -1 stands for
        // no course chosen, per the row name.
        info().setCourseID(courseID);
        const QString path = rubrics() + QStringLiteral("/Volcanoes.rub");
        m_session->dialogs.answerFileNext(path);
        commands().cmdSave_Click();
        // With no course chosen, the proposed name is the title alone.
        QCOMPARE(m_session->dialogs.fileRequests.last().proposedName, QStringLiteral("Volcanoes.rub"));
        QVERIFY(QFile::exists(path));

        clickNew();
        QCOMPARE(info().Title(), QString());
        m_session->messenger.clear();
        pickInOpenDialog(QStringLiteral("Volcanoes.rub"));
        clickOpen();
        QCOMPARE(info().Title(), QStringLiteral("Volcanoes"));
        QCOMPARE(page().txtTitle->text(), QStringLiteral("Volcanoes"));
        // The rubric is loaded with its course number even when it is refused afterwards. The row
        // that refuses then stops at the return below.
        QCOMPARE(info().CourseID(), courseID);
        QVERIFY(w().tabMain->isEnabled());
        if (!opens) {
            QCOMPARE(m_session->messenger.texts(), QStringList{kOtherLevel});
            QCOMPARE(w().state().mintRubricKind, RubricKind::None);
            return;
        }
        QVERIFY2(m_session->messenger.texts().isEmpty(), qPrintable(m_session->messenger.texts().join('|')));
        QCOMPARE(w().state().mintRubricKind, RubricKind::File);
        QVERIFY(!w().state().mblnRubricChanged);
        QCOMPARE(w().tabMain->Tab(), TabIndex::Information);
        QCOMPARE(w().windowTitle(), QStringLiteral("Vellumry  - Volcanoes - (%1)").arg(path));
        // No course chosen, on the first grade, whose courses the list offers.
        QCOMPARE(page().cbxCourse->text(), QString());
        QCOMPARE(page().cbxCourse->currentIndex(), -1);
        QCOMPARE(page().cbxCourse->count(), 3);
        QCOMPARE(page().cbxGrade->text(), QStringLiteral("Grade 4"));
        QCOMPARE(modData().criteriaSlot, 0);
        // No error log may appear. If one does, its text goes into the failure message.
        QVERIFY2(!QFile::exists(ErrorLogPath()), qPrintable(QString::fromUtf8(readBytes(ErrorLogPath()))));
    }

    // After a refusal the caption names the refused rubric, which the window shows, whatever its title,
    // and the grade box shows the grade whose courses the list offers.
    void aRefusedRubricIsNamedInTheCaption_data()
    {
        QTest::addColumn<QString>("refusedTitle");
        QTest::newRow("the title of the rubric open before") << "Fur Trade";
        QTest::newRow("a title of its own") << "Other Trade";
    }
    void aRefusedRubricIsNamedInTheCaption()
    {
        QFETCH(QString, refusedTitle);
        openWindow();
        startHistoryRubric(QStringLiteral("Fur Trade"));
        const QString kept = rubrics() + QStringLiteral("/kept.rub");
        m_session->dialogs.answerFileNext(kept);
        QVERIFY(commands().SaveRubric());
        // The title is changed after the first save, so the second file may carry a different
        // title from the kept rubric.
        page().txtTitle->setText(refusedTitle);
        // The second file gets a course number that no grade database holds, so opening it is
        // refused.
        info().setCourseID(999999);
        const QString refused = rubrics() + QStringLiteral("/badcourse.rub");
        m_session->dialogs.answerFileNext(refused);
        QVERIFY(commands().SaveRubric());

        pickInOpenDialog(QStringLiteral("kept.rub"));
        clickOpen();
        // Opening the kept file first gives a caption with a known path, which the refusal must
        // then replace.
        QCOMPARE(w().windowTitle(), QStringLiteral("Vellumry  - Fur Trade - (%1)").arg(kept));
        m_session->messenger.clear();
        pickInOpenDialog(QStringLiteral("badcourse.rub"));
        clickOpen();
        QCOMPARE(m_session->messenger.texts(), QStringList{kOtherLevel});
        QCOMPARE(page().txtTitle->text(), refusedTitle);
        QCOMPARE(w().windowTitle(), QStringLiteral("Vellumry  - %1 - (%2)").arg(refusedTitle, refused));
        QVERIFY(!page().cbxGrade->text().isEmpty());
        // The grade box shows the grade at the current criteria slot, whose courses the list
        // offers.
        QCOMPARE(page().cbxGrade->text(), page().cbxGrade->itemText(modData().criteriaSlot));
    }

    // The window keeps the rubric it shows, and with it its grade and course.
    void aCancelledOrFailedOpenKeepsTheGradeShown_data()
    {
        QTest::addColumn<QString>("picked");
        // The name is not listed, so the load dialog is cancelled.
        QTest::newRow("cancelled") << "not-listed.rub";
        QTest::newRow("cannot be read whole") << "cut-short.rub";
    }
    void aCancelledOrFailedOpenKeepsTheGradeShown()
    {
        QFETCH(QString, picked);
        copyFixture(QStringLiteral("cut-short.rub"), rubrics());
        openWindow();
        startHistoryRubric(QStringLiteral("Keep me"));
        const QString caption = w().windowTitle();
        // The typed title made the rubric changed. No lets the open go on without saving.
        m_session->messenger.answerNext(MsgAnswer::No); // the unsaved title
        pickInOpenDialog(picked);
        clickOpen();
        // Even after No, a cancelled or unreadable open leaves the rubric shown, with its title,
        // course, grade and caption.
        QCOMPARE(info().Title(), QStringLiteral("Keep me"));
        QCOMPARE(page().cbxCourse->text(), QStringLiteral("HIS7:History"));
        QCOMPARE(page().cbxGrade->text(), QStringLiteral("Grade 7"));
        QCOMPARE(modData().criteriaSlot, 3);
        QCOMPARE(w().windowTitle(), caption);
        QVERIFY(w().tabMain->isEnabled());
    }

    void aFileThatCannotBeReadWholeLeavesTheRubricAsItWas()
    {
        copyFixture(QStringLiteral("cut-short.rub"), rubrics());
        openWindow();
        startHistoryRubric(QStringLiteral("Keep me"));
        const QString kept = rubrics() + QStringLiteral("/keep.rub");
        m_session->dialogs.answerFileNext(kept);
        commands().cmdSave_Click();
        const QString caption = w().windowTitle();

        pickInOpenDialog(QStringLiteral("cut-short.rub"));
        clickOpen();
        QCOMPARE(m_session->messenger.texts().size(), 1);
        // Only the start of the message is fixed. Further text may follow the error number.
        QVERIFY(m_session->messenger.texts().first().startsWith(
            QStringLiteral("Unkown Error has occured.  Error Number 13.")));
        QCOMPARE(info().Title(), QStringLiteral("Keep me"));
        // The rubric keeps its saved file, its course and its unchanged state.
        QCOMPARE(gRubric->FilePath(), kept);
        QCOMPARE(info().CourseID(), 703);
        QCOMPARE(page().txtTitle->text(), QStringLiteral("Keep me"));
        QCOMPARE(w().state().mintRubricKind, RubricKind::File);
        QVERIFY(!w().state().mblnRubricChanged);
        QCOMPARE(w().windowTitle(), caption);
        QVERIFY(w().tabMain->isEnabled());
    }

    void theOpenDialogStartsInRubricsAndSummarisesTheClickedFile()
    {
        copyFixture(QStringLiteral("history7-new-france.rub"), rubrics());
        openWindow();
        QString summary, location, caption, pattern;
        QStringList types;
        // The callback records the dialog's state and then clicks the rubric at the centre of its
        // row, so the dialog's own selection handling fills the summary.
        whenModalShows<frmLocalLoad>([&](frmLocalLoad& dlg) {
            caption = dlg.windowTitle();
            location = dlg.txtLocation->text();
            pattern = dlg.File1->pattern();
            for (int i = 0; i < dlg.cmbFileType->count(); ++i)
                types << dlg.cmbFileType->itemText(i);
            const auto found =
                dlg.File1->findItems(QStringLiteral("history7-new-france.rub"), Qt::MatchExactly);
            // If the file is missing from the list, no click happens and the summary check below
            // fails.
            if (!found.isEmpty())
                QTest::mouseClick(dlg.File1->viewport(), Qt::LeftButton, {},
                                  dlg.File1->visualItemRect(found.first()).center());
            summary = dlg.txtSummary->toPlainText();
            // Cancel closes the dialog, so Open must leave everything as it was.
            QTest::mouseClick(dlg.cmdCancel, Qt::LeftButton);
        });
        clickOpen();
        QCOMPARE(caption, QStringLiteral("Load Rubric from Local Drives"));
        QCOMPARE(location, rubrics());
        QCOMPARE(pattern, QStringLiteral("*.rub"));
        QCOMPARE(types, QStringList{"*.rub"});
        // The summary is the title, a line break, then the description with its line break
        // removed, so "France." runs straight into "Include".
        QCOMPARE(summary,
                 QStringLiteral("New France Museum Exhibit\nBuild a museum exhibit about life in New "
                                "France.Include a map and two primary sources."));
        // Cancelled: nothing changed, the tabs usable.
        QCOMPARE(w().state().mintRubricKind, RubricKind::None);
        QCOMPARE(w().tabMain->Tab(), TabIndex::Setup);
        QVERIFY(w().tabMain->isEnabled());
        // After a cancel the load dialog is not left loaded.
        QVERIFY(!commands().isLocalLoadLoaded());
    }

    void cancellingTheSaveQuestionOfOpenChangesNothing()
    {
        openWindow();
        clickNew();
        typeInto(page().txtTitle, QStringLiteral("Mine"));
        m_session->messenger.clear();
        // Cancel ends Open at the save question: no load dialog appears, and the rubric keeps its
        // title.
        m_session->messenger.answerNext(MsgAnswer::Cancel);
        clickOpen();
        QCOMPARE(m_session->messenger.texts(), QStringList{kSaveQuestion});
        QCOMPARE(info().Title(), QStringLiteral("Mine"));
        QVERIFY(w().tabMain->isEnabled());
        QVERIFY(!commands().isLocalLoadLoaded());
    }

    // ---- Template ----

    void templateStartsARubricWithoutAFile()
    {
        copyFixture(QStringLiteral("science4-machines.rtm"), templates());
        openWindow();
        QString caption, location;
        whenModalShows<frmLocalLoad>([&](frmLocalLoad& dlg) {
            caption = dlg.windowTitle();
            location = dlg.txtLocation->text();
            const auto found =
                dlg.File1->findItems(QStringLiteral("science4-machines.rtm"), Qt::MatchExactly);
            if (!found.isEmpty())
                QTest::mouseClick(dlg.File1->viewport(), Qt::LeftButton, {},
                                  dlg.File1->visualItemRect(found.first()).center());
            // Open is clicked after the selection, whether or not the file was found in the list.
            QTest::mouseClick(dlg.cmdOpen, Qt::LeftButton);
        });
        commands().cmdTemplate_Click();
        QCOMPARE(caption, QStringLiteral("Load Rubric Template from Local Drives"));
        QCOMPARE(location, templates());

        QCOMPARE(w().state().mintRubricKind, RubricKind::Template);
        QVERIFY(!w().state().mblnRubricChanged);
        QCOMPARE(gRubric->FilePath(), QString());
        // A template has no file. The caption ends with " - TEMPLATE " and its trailing blank.
        QCOMPARE(w().windowTitle(), QStringLiteral("Vellumry  - Simple Machines Challenge - TEMPLATE "));
        QCOMPARE(w().tabMain->Tab(), TabIndex::Information);
        QCOMPARE(page().cbxCourse->text(), QStringLiteral("SCI4:Science and Technology"));
        QCOMPARE(gRubric->PrintOptions()->Layout(), 3); // saved as 4
        // The template's own font size is kept.
        QCOMPARE(gRubric->PrintOptions()->FontSize(), qint16(12));
        // No teacher in the template: the rubric takes the last teacher, whom the combo shows.
        QCOMPARE(page().ddTeacher->text(), QStringLiteral("Mr. Daniel Okafor"));
        QCOMPARE(info().Teacher(), QStringLiteral("Mr. Daniel Okafor"));
        QCOMPARE(page().txtDate->text(), info().AssignmentDate());

        // The next save proposes a new file in the rubrics folder.
        commands().cmdSave_Click();
        // Worked example of the proposal: the template's course gives "SCI4". The title "Simple
        // Machines Challenge" is cut to its first 15 characters, "Simple Machines".
        QCOMPARE(m_session->dialogs.fileRequests.last().proposedName,
                 QStringLiteral("SCI4 Simple Machines.rub"));
        QCOMPARE(m_session->dialogs.fileRequests.last().initialDir, rubrics());
    }

    // A rubric or template without a teacher takes the last teacher, whom the window shows, so window,
    // rubric and printout agree.
    void aLoadWithoutATeacherTakesTheOneShown_data()
    {
        QTest::addColumn<bool>("asTemplate");
        QTest::newRow("rubric") << false;
        QTest::newRow("template") << true;
    }
    void aLoadWithoutATeacherTakesTheOneShown()
    {
        QFETCH(bool, asTemplate);
        openWindow();
        startHistoryRubric(QStringLiteral("No teacher"));
        // The teacher is emptied on the rubric, so the file written below holds none.
        info().setTeacher(QString());
        const QString folder = asTemplate ? templates() : rubrics();
        const QString name = asTemplate ? QStringLiteral("noteacher.rtm") : QStringLiteral("noteacher.rub");
        m_session->dialogs.answerFileNext(folder + QLatin1Char('/') + name);
        QVERIFY(commands().SaveRubric());
        // The file must not contain the last teacher's surname, so the teacher seen after the load
        // can come only from the window.
        QVERIFY(!readBytes(folder + QLatin1Char('/') + name).contains("Okafor"));
        // Another teacher shows before the load.
        chooseFromList(page().ddTeacher, QStringLiteral("Ms. Priya Raman"));
        // The last teacher is set back after the combo choice, so the load should pick this one,
        // not the teacher just shown.
        SetLastUser(QStringLiteral("Mr. Daniel Okafor"));
        // The combo choice made the rubric changed. No lets the load go on without saving.
        m_session->messenger.answerNext(MsgAnswer::No);
        pickInOpenDialog(name);
        if (asTemplate) {
            // Template, like New and Open, is reached from Setup.
            w().tabMain->setTab(TabIndex::Setup);
            commands().cmdTemplate_Click();
        } else {
            clickOpen();
        }
        QCOMPARE(info().Title(), QStringLiteral("No teacher"));
        QCOMPARE(page().ddTeacher->text(), QStringLiteral("Mr. Daniel Okafor"));
        QCOMPARE(info().Teacher(), page().ddTeacher->text());
        // The teacher taken on load does not count as a change.
        QVERIFY(!w().state().mblnRubricChanged);
    }

    // The templates a fresh install offers: each opens as a template of its build, on a course of that
    // build, with criteria in the Criteria tab's lists.
    void sampleTemplatesOfAFreshInstall_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("name");
        // Rows come from the folders actually built for each level. The count check fails the data
        // stage if a build does not ship five templates.
        for (const SchoolLevel level : {SchoolLevel::Elementary, SchoolLevel::HighSchool}) {
            const QDir shipped(test::ProgramFolderFixture::builtFolder(level) + QStringLiteral("/templates"));
            const QStringList names = shipped.entryList({QStringLiteral("*.rtm")}, QDir::Files, QDir::Name);
            // One per grade database of the build.
            QCOMPARE(names.size(), 5);
            for (const QString& name : names)
                QTest::addRow("%s %s", level == SchoolLevel::Elementary ? "elementary" : "highschool",
                              qPrintable(name))
                    << int(level) << name;
        }
    }
    void sampleTemplatesOfAFreshInstall()
    {
        QFETCH(int, level);
        QFETCH(QString, name);
        // The session set up by init() is for the default level, so it is replaced by one built
        // for the row's level.
        m_session.reset();
        test::startSession(m_session, SchoolLevel(level));
        openWindow();
        QString listed;
        whenModalShows<frmLocalLoad>([&](frmLocalLoad& dlg) {
            const auto found = dlg.File1->findItems(name, Qt::MatchExactly);
            if (!found.isEmpty()) {
                // Records the name exactly as listed. If it is not found, listed stays empty and
                // the compare below fails.
                listed = found.first()->text();
                QTest::mouseClick(dlg.File1->viewport(), Qt::LeftButton, {},
                                  dlg.File1->visualItemRect(found.first()).center());
            }
            QTest::mouseClick(dlg.cmdOpen, Qt::LeftButton);
        });
        commands().cmdTemplate_Click();
        QCOMPARE(listed, name);
        QVERIFY2(m_session->messenger.texts().isEmpty(), qPrintable(m_session->messenger.texts().join('|')));
        QCOMPARE(w().state().mintRubricKind, RubricKind::Template);
        QCOMPARE(gRubric->FilePath(), QString());
        // The course is one of this build's, and the template is named after it.
        const QString course = page().cbxCourse->text();
        // "-1100" is excluded as well as an empty text, so a course must really have been chosen.
        QVERIFY2(!course.isEmpty() && course != QStringLiteral("-1100"), qPrintable(course));
        // Example: a course text "SCI4:Science and Technology" requires the template name to begin
        // with "SCI4 ".
        QVERIFY2(name.startsWith(course.section(QLatin1Char(':'), 0, 0) + QLatin1Char(' ')), qPrintable(course));
        QVERIFY(!expectationsOf(*gRubric).isEmpty());
        const QStringList criteria = criteriaOf(*gRubric);
        QVERIFY(!criteria.isEmpty());
        for (const QString& criterion : criteria)
            QCOMPARE(criterion.count(QLatin1Char('|')), 6); // category, id, text and four levels
    }

    // ---- Path helpers ----

    void extractPath()
    {
        const QString file = rubrics() + QStringLiteral("/x.rub");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // An empty file is enough: only its existence matters.
        f.close();
        // An existing file gives its folder. A missing file, a folder or an empty path each give
        // an empty string.
        QCOMPARE(DocumentCommands::ExtractPath(file), rubrics());
        QCOMPARE(DocumentCommands::ExtractPath(rubrics() + QStringLiteral("/missing.rub")), QString());
        QCOMPARE(DocumentCommands::ExtractPath(rubrics()), QString()); // a folder is no file
        QCOMPARE(DocumentCommands::ExtractPath(QString()), QString());
    }

    void removeAllOccurrences_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("result");
        // Rows: every match is removed, matching is case-sensitive, and matches do not overlap, so
        // "abcabcab" loses two "abc" and keeps "ab". An empty pattern leaves the text as it is.
        QTest::newRow("every one") << "a:b:c:"
                                   << ":"
                                   << "abc";
        QTest::newRow("letter case counts") << "Aa aA"
                                            << "a"
                                            << "A A";
        QTest::newRow("longer pattern") << "abcabcab"
                                        << "abc"
                                        << "ab";
        QTest::newRow("nothing to find") << "abc"
                                         << ""
                                         << "abc";
    }
    void removeAllOccurrences()
    {
        QFETCH(QString, text);
        QFETCH(QString, find);
        QFETCH(QString, result);
        QCOMPARE(DocumentCommands::RemoveAllOccurrences(text, find), result);
    }
};

// Runs every private slot as a test, once per data row, with init() and cleanup() around each run.
QTEST_MAIN(TestDocumentCommands)
#include "tst_documentcommands.moc"
