// The category-headings dialog as a real window over the main window, on a copy of the program folder
// with its real header database: the controls, the caption, a new heading stored and linked, a known
// one adding no row, the same new heading in two combos, blank combos, Cancel and Esc.
#include "data/Database.h"
#include "data/HeaderDatabase.h"
#include "ui/controls/Twips.h"
#include "ui/mainwindow/RubricWindowFixture.h"
#include "ui/mainwindow/frmHeaders.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace vy;
using vy::test::RubricWindowFixture;
using vy::test::kLanguageCourseID;

namespace {

QStringList headingRows()
{
    // Reads every heading name ordered by CatHeaderID, so a row added by the dialog comes last and
    // a test can expect exactly before + {new}. The database is closed before returning, so each
    // call reads the file as it stands at that moment.
    DatabasePtr db = Database::open(headerDatabasePath(), false);
    QStringList rows;
    Recordset rs = db->openSnapshot(QStringLiteral("SELECT CatHeader FROM tblCatHeader ORDER BY CatHeaderID"));
    for (; !rs.isEOF(); rs.moveNext())
        rows.append(rs.text(0));
    db->close();
    return rows;
}

// Returns the four heading IDs of the course's link row. It returns an empty list when the course
// has no link row, which the Cancel test relies on.
QList<qint64> linkIDs(long courseID)
{
    DatabasePtr db = Database::open(headerDatabasePath(), false);
    Recordset rs = db->openSnapshot(
        QStringLiteral("SELECT CatHeaderID1, CatHeaderID2, CatHeaderID3, CatHeaderID4 FROM tblCourseHeaderLink "
                       "WHERE CourseID = ?"),
        {qlonglong(courseID)});
    QList<qint64> ids;
    // Only the first matching row is read; without one the list stays empty rather than holding
    // four zeros.
    if (!rs.isEOF()) {
        for (int i = 0; i < 4; ++i)
            ids.append(rs.value(i).toLongLong());
    }
    db->close();
    return ids;
}

// SHA-256 of the whole file. A file that cannot be opened gives an empty array, so callers check
// for non-empty before comparing two digests.
QByteArray fileDigest(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Types a heading into a combo as the teacher does: the old text selected and replaced.
void typeInto(QComboBox* combo, const QString& text)
{
    // Selecting all and pressing Delete clears the combo's edit text, so the typed text replaces
    // it instead of being appended.
    combo->lineEdit()->selectAll();
    QTest::keyClick(combo->lineEdit(), Qt::Key_Delete);
    // Key events that carry their text, so letters beyond ASCII are typed too.
    for (const QChar c : text) {
        QTest::sendKeyEvent(QTest::Press, combo->lineEdit(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, combo->lineEdit(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

} // namespace

// init replaces the fixture before every test function and cleanup destroys it afterwards. Each
// test therefore starts from what openNewFixture builds, and database changes made by one test do
// not carry into the next.
class TestHeaders : public QObject {
    Q_OBJECT

    std::unique_ptr<RubricWindowFixture> m_fx;

    // Form_Load runs before show so the combos are filled when the dialog appears. The wait for
    // activation lets key events reach the dialog, and its result is ignored. The returned pointer
    // owns the dialog, which is parented to the main window.
    std::unique_ptr<frmHeaders> openDialog()
    {
        auto dialog = std::make_unique<frmHeaders>(*m_fx->window);
        dialog->Form_Load();
        dialog->show();
        dialog->activateWindow();
        (void)QTest::qWaitForWindowActive(dialog.get());
        return dialog;
    }

    // The texts of the main window's category heading boxes, in order. This is the main-window
    // side of every comparison below.
    QStringList shownHeadings() const
    {
        QStringList texts;
        for (const QLineEdit* box : m_fx->window->criteria()->categoryHeadings())
            texts.append(box->text());
        return texts;
    }

private slots:
    void init() { test::openNewFixture(m_fx); }
    void cleanup() { m_fx.reset(); }

    void dialogAsDesigned()
    {
        // Read before the dialog opens, so each combo's text is compared with what the main window
        // showed.
        const QStringList shown = shownHeadings();
        auto dialog = openDialog();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Modify category headers for: LNG4 Language"));
        QVERIFY(dialog->isModal());
        // The size is checked in twips with a 15-twip tolerance, which absorbs the rounding from
        // pixels.
        QVERIFY(qAbs(pixelsToTwips(dialog->width()) - 7935) <= 15);
        QVERIFY(qAbs(pixelsToTwips(dialog->height()) - 4740) <= 15);
        // Equal minimum and maximum sizes mean a fixed-size dialog.
        QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
        QVERIFY(!(dialog->windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(dialog->windowFlags() & Qt::WindowMaximizeButtonHint));

        const QStringList known = categoryHeaderNames();
        QVERIFY(known.contains(QStringLiteral("Knowledge")));
        // Expected left edges in twips. Each combo stands 1685 twips right of the previous one,
        // for example 2375 - 690 = 1685.
        const double lefts[4] = {690, 2375, 4060, 5745};
        for (int i = 0; i < 4; ++i) {
            QComboBox* combo = dialog->cbxHeader[size_t(i)];
            QCOMPARE(combo->objectName(), QStringLiteral("cbxHeader%1").arg(i + 1));
            QVERIFY(combo->isEditable());
            QVERIFY(qAbs(twipsLeft(combo) - lefts[i]) <= 15);
            QVERIFY(qAbs(twipsTop(combo) - 1590) <= 15);
            QVERIFY(qAbs(twipsWidth(combo) - 1500) <= 15);
            QCOMPARE(dialog->lblHeader[size_t(i)]->text(), QStringLiteral("Header %1").arg(i + 1));
            // The first label's top is 1320 twips and the other three are at 1335.
            QVERIFY(qAbs(twipsTop(dialog->lblHeader[size_t(i)]) - (i == 0 ? 1320 : 1335)) <= 15);
            // Every known heading to choose from; the main window's heading shown.
            QStringList items;
            for (int k = 0; k < combo->count(); ++k)
                items.append(combo->itemText(k));
            QCOMPARE(items, known);
            QCOMPARE(combo->currentText(), shown.at(i));
        }
        QCOMPARE(dialog->cmdOkay->text(), QStringLiteral("Okay"));
        // Okay is the default button, which is what lets the "Enter presses Okay" row accept the
        // dialog from inside a combo.
        QVERIFY(dialog->cmdOkay->isDefault());
        QVERIFY(qAbs(twipsLeft(dialog->cmdOkay) - 1845) <= 15);
        QVERIFY(qAbs(twipsTop(dialog->cmdOkay) - 3285) <= 15);
        QCOMPARE(dialog->cmdCancel->text(), QStringLiteral("Cancel"));
        QVERIFY(qAbs(twipsLeft(dialog->cmdCancel) - 4875) <= 15);
    }

    void captionForACourseNotFound()
    {
        // A course ID the fixture's data does not hold. The caption then shows the two values
        // compared below instead of a course code and name.
        gRubric->Info()->setCourseID(987654);
        auto dialog = openDialog();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Modify category headers for: -1100 -1100"));
    }

    void aNewHeadingBecomesARowAndPartOfTheLink_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("pressEnter");
        QTest::newRow("plain, Okay clicked") << "Inquiry" << "Inquiry" << false;
        QTest::newRow("Enter presses Okay") << "Research Skills" << "Research Skills" << true;
        QTest::newRow("apostrophe and double quote")
            << "Teacher's \"own\" view" << "Teacher's \"own\" view" << false;
        // The blanks around the typed text are not stored. The apostrophe row shows that quotes
        // are stored unchanged.
        QTest::newRow("blanks around it") << "  Reasoning " << "Reasoning" << false;
    }
    void aNewHeadingBecomesARowAndPartOfTheLink()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(bool, pressEnter);
        const QStringList before = headingRows();
        auto dialog = openDialog();
        // The first combo is left untouched and is expected to keep this text.
        const QString first = dialog->cbxHeader[0]->currentText();
        typeInto(dialog->cbxHeader[1], typed);
        if (pressEnter)
            QTest::keyClick(dialog->cbxHeader[1]->lineEdit(), Qt::Key_Return);
        else
            QTest::mouseClick(dialog->cmdOkay, Qt::LeftButton);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QVERIFY(!dialog->isVisible());
        // No override cursor is left set once the dialog closes.
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);

        // Exactly one row is added, and it comes last because headingRows orders by ID.
        QCOMPARE(headingRows(), before + QStringList{stored});
        const long newID = GetCategoryHeaderID(stored);
        QCOMPARE(linkIDs(kLanguageCourseID).at(1), qint64(newID));
        const QStringList expected{first, stored, shownHeadings().at(2), shownHeadings().at(3)};
        QCOMPARE(GetCourseHeaders(kLanguageCourseID), expected);
        QCOMPARE(shownHeadings(), expected);
        // A successful save shows no message.
        QVERIFY(m_fx->messenger.messages().isEmpty());
    }

    void aKnownHeadingAddsNoRow()
    {
        const QStringList before = headingRows();
        auto dialog = openDialog();
        typeInto(dialog->cbxHeader[0], QStringLiteral("APPLICATION"));
        // Chosen from the list by index rather than typed, so both ways of entering a known
        // heading are covered.
        dialog->cbxHeader[3]->setCurrentIndex(dialog->cbxHeader[3]->findText(QStringLiteral("Thinking")));
        QTest::mouseClick(dialog->cmdOkay, Qt::LeftButton);
        QCOMPARE(headingRows(), before);
        const QList<qint64> ids = linkIDs(kLanguageCourseID);
        QCOMPARE(ids.at(0), qint64(GetCategoryHeaderID(QStringLiteral("Application"))));
        QCOMPARE(ids.at(3), qint64(GetCategoryHeaderID(QStringLiteral("Thinking"))));
        QCOMPARE(shownHeadings().at(0), QStringLiteral("APPLICATION"));
        QCOMPARE(shownHeadings().at(3), QStringLiteral("Thinking"));
    }

    void theSameNewHeadingInTwoCombosIsAddedOnce_data()
    {
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("third");
        QTest::newRow("same letters") << "Inquiry Skills" << "Inquiry Skills";
        // Each row gives the third combo a text that differs from the second's only in letter
        // case, accents in upper case, or surrounding blanks.
        QTest::newRow("other letter case") << "Inquiry Skills" << "INQUIRY skills";
        QTest::newRow("accented, other case") << "Élan créatif" << "ÉLAN CRÉATIF";
        QTest::newRow("blanks around one") << "Inquiry Skills" << " Inquiry Skills  ";
    }
    void theSameNewHeadingInTwoCombosIsAddedOnce()
    {
        QFETCH(QString, second);
        QFETCH(QString, third);
        const QStringList before = headingRows();
        auto dialog = openDialog();
        typeInto(dialog->cbxHeader[1], second);
        typeInto(dialog->cbxHeader[2], third);
        QTest::mouseClick(dialog->cmdOkay, Qt::LeftButton);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        // Only one row is added, and it holds the second combo's spelling.
        QCOMPARE(headingRows(), before + QStringList{second});
        const QList<qint64> ids = linkIDs(kLanguageCourseID);
        QCOMPARE(ids.at(1), qint64(GetCategoryHeaderID(second)));
        // Both link slots point to the same single row.
        QCOMPARE(ids.at(2), ids.at(1));
        QVERIFY(m_fx->messenger.messages().isEmpty());
        QVERIFY(RubricWindowFixture::errorLog().isEmpty());
    }

    void withoutKnownHeadingsTheCombosStayEmpty()
    {
        {
            DatabasePtr db = Database::open(headerDatabasePath(), false);
            db->execute(QStringLiteral("DELETE FROM tblCatHeader"));
            db->close();
        }
        const QStringList shown = shownHeadings();
        auto dialog = openDialog();
        // Each combo has no items and blank text, even though the main window showed headings
        // before (shown).
        for (QComboBox* combo : dialog->cbxHeader) {
            QCOMPARE(combo->count(), 0);
            QCOMPARE(combo->currentText(), QString());
        }
        // Blank headings add no row; the link holds -1 for them.
        typeInto(dialog->cbxHeader[2], QStringLiteral("Expression"));
        QTest::mouseClick(dialog->cmdOkay, Qt::LeftButton);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(headingRows(), QStringList{"Expression"});
        const QList<qint64> ids = linkIDs(kLanguageCourseID);
        QCOMPARE(ids, (QList<qint64>{-1, -1, GetCategoryHeaderID(QStringLiteral("Expression")), -1}));
        QCOMPARE(shownHeadings(), (QStringList{"", "", "Expression", ""}));
        // The main window's headings changed, because the blank combos replaced the old texts.
        QVERIFY(shown != shownHeadings());
    }

    void cancelAndEscChangeNothing_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Cancel") << false;
        QTest::newRow("Esc") << true;
    }
    void cancelAndEscChangeNothing()
    {
        QFETCH(bool, escape);
        const QByteArray digest = fileDigest(headerDatabasePath());
        QVERIFY(!digest.isEmpty());
        const QStringList shown = shownHeadings();
        auto dialog = openDialog();
        typeInto(dialog->cbxHeader[0], QStringLiteral("Brand new"));
        // A known heading is typed too, so neither kind of pending change may be stored.
        typeInto(dialog->cbxHeader[3], QStringLiteral("Thinking"));
        if (escape)
            QTest::keyClick(dialog.get(), Qt::Key_Escape);
        else
            QTest::mouseClick(dialog->cmdCancel, Qt::LeftButton);
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QVERIFY(!dialog->isVisible());
        QCOMPARE(fileDigest(headerDatabasePath()), digest);
        // The course still has no link row after the dialog is rejected.
        QVERIFY(linkIDs(kLanguageCourseID).isEmpty());
        QCOMPARE(shownHeadings(), shown);
        // The rubric-changed flag stays false.
        QVERIFY(!m_fx->window->state().mblnRubricChanged);
    }

    void showModalOpensItOverTheMainWindow()
    {
        bool seenModal = false;
        // showModal blocks in the dialog's own event loop, so this zero-delay timer runs inside
        // that loop. It finds the dialog as the active modal widget, records whether it is modal
        // over the main window, types a heading and clicks Okay, which ends the loop. If no
        // frmHeaders is active it returns and seenModal stays false.
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<frmHeaders*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            seenModal = dialog->isModal() && dialog->parentWidget() == m_fx->window.get();
            typeInto(dialog->cbxHeader[0], QStringLiteral("Understanding"));
            dialog->cmdOkay->click();
        });
        // Returns only after the lambda's click closes the dialog.
        frmHeaders::showModal(*m_fx->window);
        QVERIFY(seenModal);
        QCOMPARE(shownHeadings().at(0), QStringLiteral("Understanding"));
        QCOMPARE(GetCourseHeaders(kLanguageCourseID).at(0), QStringLiteral("Understanding"));
    }
};

// QTEST_MAIN creates the application and runs each private slot as a test, with init and cleanup
// around each.
QTEST_MAIN(TestHeaders)
#include "tst_headers.moc"
