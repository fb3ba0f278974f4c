// The custom-criterion dialog on real widgets: its controls, its checks in their order with their
// messages, a valid criterion appearing in its category list, the rubric and the View/Edit grid, Cancel,
// and the dialog opened modally from the View/Edit tab's button.
#include "ui/controls/LineBreaks.h"
#include "ui/mainwindow/RandomId.h"
#include "ui/mainwindow/RubricWindowFixture.h"
#include "ui/controls/SpellTextBox.h"
#include "ui/mainwindow/TabCriteriaPage.h"
#include "ui/mainwindow/TabViewEditPage.h"
#include "ui/controls/Twips.h"
#include "ui/mainwindow/frmCustomCrit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

using namespace vy;
using vy::test::RubricWindowFixture;

namespace {

// Each expected message is compared exactly, as the whole of the messenger's text list, so any
// change to a wording in the dialog must be made here too.
const QString kDescriptionNeeded = QStringLiteral("You have to enter a description for the criteria.");
const QString kLevelNeeded = QStringLiteral("You have to fill in all of the levels to add a criteria.");
const QString kLevelsDiffer = QStringLiteral("All levels must be different from each other.");
const QString kNoCategory = QStringLiteral("You have to select a category to put this criteria in.");
const QString kUnique = QStringLiteral("You have to have a unique description for the criteria.");

// Sums the criterion counts of every category from 0 up to clsCategories::kCount, so a test can
// check that nothing was added anywhere, not just in the chosen list.
int criteriaCount()
{
    int n = 0;
    for (int c = 0; c < clsCategories::kCount; ++c)
        n += gRubric->Categories()->byIndex(c)->Count();
    return n;
}

// QStringList::value returns an empty string past the end, so an empty list leaves all four level
// boxes blank; a category of -1 clears the combo box's selection.
void fill(frmCustomCrit& dialog, const QString& description, const QStringList& levels, int category)
{
    dialog.txtDescription->setText(description);
    for (int i = 0; i < 4; ++i)
        dialog.txtLevel[size_t(i)]->setText(levels.value(i));
    dialog.cbxCategory->setCurrentIndex(category);
}

} // namespace

class TestCustomCrit : public QObject {
    Q_OBJECT

    std::unique_ptr<RubricWindowFixture> m_fx;

    // Form_Load runs before show so the controls are filled when the dialog appears; the caller
    // owns the dialog and it is destroyed when the test function returns.
    std::unique_ptr<frmCustomCrit> openDialog()
    {
        auto dialog = std::make_unique<frmCustomCrit>(*m_fx->window);
        dialog->Form_Load();
        dialog->show();
        return dialog;
    }

private slots:
    // Each test function gets a new fixture and cleanup destroys it, so criteria and the changed
    // flag from one test never reach the next.
    void init() { test::openNewFixture(m_fx); }
    void cleanup() { m_fx.reset(); }

    void dialogAsDesigned()
    {
        auto dialog = openDialog();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Add Custom Criteria"));
        QVERIFY(dialog->isModal());
        // Sizes are checked in twips with a tolerance of 15, which allows for rounding when the
        // pixel size is converted back.
        QVERIFY(qAbs(pixelsToTwips(dialog->width()) - 10905) <= 15);
        QVERIFY(qAbs(pixelsToTwips(dialog->height()) - 5760) <= 15);
        // Equal minimum and maximum sizes mean the user cannot resize the dialog.
        QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
        QVERIFY(!(dialog->windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(dialog->windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(dialog->font().pointSizeF(), 9.75);
        QCOMPARE(dialog->txtLevel[2]->font().pointSizeF(), 9.75);
        QCOMPARE(dialog->lblInstructions->text(),
                 QStringLiteral(
                     "To add a customized criteria to your rubric you must fill in all of the boxes below "
                     "and select a category to place it under."));
        QCOMPARE(dialog->Label1->text(), QStringLiteral("&Category"));
        QCOMPARE(dialog->lblCriteriaDesc->text(), QStringLiteral("&Description:"));
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(dialog->lblLevel[size_t(i)]->text(), QStringLiteral("Level &%1:").arg(i + 1));
            QVERIFY(dialog->txtLevel[size_t(i)]->text().isEmpty());
            // The level boxes are expected 720 twips apart, starting at 1920: level 1 at 1920 and
            // level 4 at 1920 + 3 × 720 = 4080.
            QVERIFY(qAbs(twipsTop(dialog->txtLevel[size_t(i)]) - (1920 + 720 * i)) <= 15);
        }
        QCOMPARE(dialog->cmdAddCriteria->text(), QStringLiteral("&Add Criteria"));
        QCOMPARE(dialog->cmdCancel->text(), QStringLiteral("Cancel"));
        QVERIFY(!dialog->cbxCategory->isEditable());
        QVERIFY(qAbs(twipsLeft(dialog->txtDescription) - 1560) <= 15);
        QVERIFY(qAbs(twipsWidth(dialog->txtDescription) - 8895) <= 15);

        // The categories are the main window's four heading boxes, in order, none chosen.
        QCOMPARE(dialog->cbxCategory->count(), 4);
        for (int c = 0; c < 4; ++c)
            QCOMPARE(dialog->cbxCategory->itemText(c),
                     m_fx->window->criteria()->categoryHeadings().at(size_t(c))->text());
        // An index of -1 means no category is chosen when the dialog opens.
        QCOMPARE(dialog->cbxCategory->currentIndex(), -1);
    }

    // Each row breaks the input in one or more ways and names the single message expected. When
    // several entries are wrong, the row shows which check runs first, and the focus column names
    // the control that should receive focus.
    void checksRunInOrder_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QStringList>("levels");
        QTest::addColumn<int>("category");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("focus");
        const QStringList good = {"Limited", "Some", "Considerable", "Thorough"};
        const int info = int(MsgIcon::Information);
        const int none = int(MsgIcon::None);
        // A description made only of blanks counts as missing, so the text is trimmed before it is
        // checked.
        QTest::newRow("description of blanks only")
            << "   " << good << 0 << kDescriptionNeeded << info << "Description Needed"
            << "txtDescription";
        // With every entry empty, only the description message appears, so the description is
        // checked before the levels and the category.
        QTest::newRow("nothing filled in: the description first")
            << "" << QStringList{} << -1 << kDescriptionNeeded << info << "Description Needed"
            << "txtDescription";
        QTest::newRow("level 3 empty")
            << "Shares ideas" << QStringList{"a", "b", "", "d"} << 0 << kLevelNeeded << info << "Level Needed"
            << "txtLevel3";
        // Both level 1 and level 4 fail, but focus goes to txtLevel1, the first level that fails.
        QTest::newRow("level 1 blanks, level 4 empty") << "Shares ideas" << QStringList{"  ", "b", "c", ""}
                                                       << 0 << kLevelNeeded << info << "Level Needed"
                                                       << "txtLevel1";
        // " b" and "b  " match once trimmed. This message has no icon and the title "Vellumry",
        // and focus is not checked.
        QTest::newRow("levels equal but for blanks") << "Shares ideas" << QStringList{"a", " b", "b  ", "d"}
                                                     << 0 << kLevelsDiffer << none << "Vellumry"
                                                     << "";
        // The level checks pass here, so the missing category is reported only after them.
        QTest::newRow("no category after the level checks")
            << "Shares ideas" << good << -1 << kNoCategory << info << "No Category"
            << "";
        // "a" and "A" count as different levels, so the test reaches the category check.
        QTest::newRow("levels differing in letter case count as different")
            << "Shares ideas" << QStringList{"a", "A", "b", "B"} << -1 << kNoCategory << info << "No Category"
            << "";
        QTest::newRow("description in the chosen list")
            << "Takes part" << good << 2 << kUnique << none << "Vellumry"
            << "";
        // The uniqueness check ignores letter case: "TAKES PART" collides with "Takes part".
        QTest::newRow("in other letters: the rubric would refuse it")
            << "TAKES PART" << good << 2 << kUnique << none << "Vellumry"
            << "";
        // The typed apostrophe matches "The class`s work" stored with a backquote, so the text is
        // converted before the comparison.
        QTest::newRow("apostrophes compare as they are stored")
            << "The class's work" << good << 2 << kUnique << none << "Vellumry"
            << "";
    }
    void checksRunInOrder()
    {
        QFETCH(QString, description);
        QFETCH(QStringList, levels);
        QFETCH(int, category);
        QFETCH(QString, message);
        QFETCH(int, icon);
        QFETCH(QString, title);
        QFETCH(QString, focus);
        // Two criteria already in category 2 give the uniqueness rows something to collide with.
        // Category 2 is the one those rows choose.
        m_fx->addCriterion(2, QStringLiteral("Takes part"), 301, {"1", "2", "3", "4"});
        m_fx->addCriterion(2, QStringLiteral("The class`s work"), 302, {"1", "2", "3", "4"});
        // The random sequence is saved so the test can prove that a refused criterion draws no ID.
        const RandomSequence before = programRandomSequence();
        auto dialog = openDialog();
        fill(*dialog, description, levels, category);
        QTest::mouseClick(dialog->cmdAddCriteria, Qt::LeftButton);

        // Exactly one message is expected, so the dialog stops at the first failing check.
        QCOMPARE(m_fx->messenger.texts(), QStringList{message});
        const auto& shown = m_fx->messenger.messages().first();
        QCOMPARE(int(shown.icon), icon);
        QCOMPARE(shown.title, title);
        QCOMPARE(shown.buttons, MsgButtons::OK);
        // An empty focus column skips the focus check for that row.
        if (!focus.isEmpty())
            QCOMPARE(dialog->focusWidget()->objectName(), focus);
        // Nothing changed and the dialog stays open with the entries as typed.
        QCOMPARE(criteriaCount(), 2);
        QCOMPARE(m_fx->categoryList(2)->count(), 2);
        QCOMPARE(programRandomSequence(), before);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->txtDescription->text(), description);
        QVERIFY(!m_fx->window->state().mblnRubricChanged);
    }

    void aValidCriterionStandsInListRubricAndGrid()
    {
        m_fx->addCriterion(1, QStringLiteral("Plans the work"), 201, {"p1", "p2", "p3", "p4"});
        m_fx->addCriterion(2, QStringLiteral("Shares ideas"), 202, {"s1", "s2", "s3", "s4"});
        m_fx->showTab(TabIndex::ViewEdit);
        // A copy of the sequence, advanced once, predicts both the ID the dialog will draw and the
        // state of the sequence afterwards.
        RandomSequence expected = programRandomSequence();
        const qint32 expectedId = expected.nextCriterionId();

        auto dialog = openDialog();
        // The description has blanks at both ends, an apostrophe and a bare \n. Category index 1
        // is the Thinking list, as the ThinkingCriteria lookup below confirms.
        fill(*dialog, QStringLiteral(" Checks the class's answers\nagainst the model "),
             {"Rarely checks", "Sometimes checks", "Usually checks", "Always checks, and says what's wrong"},
             1);
        QTest::mouseClick(dialog->cmdAddCriteria, Qt::LeftButton);
        QVERIFY(m_fx->messenger.messages().isEmpty());
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QVERIFY(!dialog->isVisible());

        // Stored as typed, apostrophes as backquotes, blanks kept, lines in the rubric's form.
        const QString stored = QStringLiteral(" Checks the class`s answers\r\nagainst the model ");
        const auto& thinking = *gRubric->Categories()->ThinkingCriteria();
        QCOMPARE(thinking.Count(), 2);
        // Items are numbered from 1, so Item(2) is the new criterion after "Plans the work".
        const auto added = thinking.Item(2);
        QCOMPARE(added->Description(), stored);
        QCOMPARE(added->ID(), expectedId);
        QCOMPARE(programRandomSequence(), expected);
        QCOMPARE(added->Levels()->Count(), 4);
        QCOMPARE(added->Levels()->Item(1)->Description(), QStringLiteral("Rarely checks"));
        QCOMPARE(added->Levels()->Item(4)->Description(),
                 QStringLiteral("Always checks, and says what`s wrong"));
        // Looking the criterion up by its stored text must find the same ID, so the text is the
        // key exactly as stored.
        QCOMPARE(thinking.Item(stored)->ID(), expectedId);

        QListWidget* list = m_fx->categoryList(1);
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(1)->text(), stored);
        QVERIFY(m_fx->window->state().mblnRubricChanged);

        // The grid was rebuilt: the new criterion ends the Thinking rows.
        TabViewEditPage* grid = m_fx->window->viewEdit();
        // Grid row 2 holds the existing Thinking criterion, row 3 the new one, and row 4 is the
        // next heading.
        QCOMPARE(grid->gridRowCount(), 1 + 3 + 2);
        QCOMPARE(grid->cellText(2, 3), QStringLiteral("Plans the work"));
        // toBoxLineBreaks turns the stored line breaks into the form the grid cell shows.
        QCOMPARE(grid->cellText(3, 3), toBoxLineBreaks(stored));
        QCOMPARE(grid->cellText(3, 1), QString::number(expectedId));
        // Column 1 holds the ID, column 3 the description and column 7 the fourth level.
        QCOMPARE(grid->cellText(3, 2), QStringLiteral("2"));
        QCOMPARE(grid->cellText(3, 7), QStringLiteral("Always checks, and says what`s wrong"));
        QVERIFY(grid->isHeadingRow(4));
    }

    // Uniqueness is checked only within the chosen category. "Shares ideas" is in category 2, and
    // adding it to category 0 raises no message.
    void theSameTextInAnotherCategoryIsAccepted()
    {
        m_fx->addCriterion(2, QStringLiteral("Shares ideas"), 202, {"s1", "s2", "s3", "s4"});
        auto dialog = openDialog();
        fill(*dialog, QStringLiteral("Shares ideas"), {"a", "b", "c", "d"}, 0);
        // The click handler is called directly here, not through a simulated mouse click.
        dialog->cmdAddCriteria_Click();
        QVERIFY(m_fx->messenger.messages().isEmpty());
        QCOMPARE(gRubric->Categories()->KnowledgeCriteria()->Item(1)->Description(),
                 QStringLiteral("Shares ideas"));
        QCOMPARE(m_fx->categoryList(0)->item(0)->text(), QStringLiteral("Shares ideas"));
    }

    void cancelAndEscChangeNothing_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Cancel") << false;
        QTest::newRow("Esc") << true;
    }
    // Both paths must reject the dialog. The entries name category 3, and that list must stay
    // empty.
    void cancelAndEscChangeNothing()
    {
        QFETCH(bool, escape);
        auto dialog = openDialog();
        fill(*dialog, QStringLiteral("Mine"), {"a", "b", "c", "d"}, 3);
        if (escape)
            QTest::keyClick(dialog.get(), Qt::Key_Escape);
        else
            QTest::mouseClick(dialog->cmdCancel, Qt::LeftButton);
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QVERIFY(!dialog->isVisible());
        QCOMPARE(criteriaCount(), 0);
        QCOMPARE(m_fx->categoryList(3)->count(), 0);
        QVERIFY(!m_fx->window->state().mblnRubricChanged);

        // The next opening starts afresh.
        auto next = openDialog();
        QVERIFY(next->txtDescription->text().isEmpty());
        QVERIFY(next->txtLevel[3]->text().isEmpty());
        QCOMPARE(next->cbxCategory->currentIndex(), -1);
    }

    void theViewEditButtonOpensItModally()
    {
        m_fx->showTab(TabIndex::ViewEdit);
        bool seenModal = false;
        // The button's click does not return while the dialog is running modally. This zero-delay
        // timer runs inside that loop, fills in the dialog and clicks Add, which lets the click at
        // the end of the test return.
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<frmCustomCrit*>(QApplication::activeModalWidget());
            // If no modal widget is active yet, any visible frmCustomCrit among the top-level
            // windows is used instead.
            if (!dialog) {
                // Not shown yet: look among the top-level windows.
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* d = qobject_cast<frmCustomCrit*>(w); d && d->isVisible())
                        dialog = d;
            }
            if (!dialog)
                return;
            seenModal = dialog->isModal();
            fill(*dialog, QStringLiteral("Works safely"), {"w1", "w2", "w3", "w4"}, 3);
            // Adding a valid criterion accepts and closes the dialog, which ends the modal loop.
            dialog->cmdAddCriteria->click();
        });
        QTest::mouseClick(m_fx->window->viewEdit()->cmdAddCustomCriteria, Qt::LeftButton);
        QVERIFY(seenModal);
        QCOMPARE(gRubric->Categories()->ApplicationCriteria()->Count(), 1);
        QCOMPARE(m_fx->categoryList(3)->item(0)->text(), QStringLiteral("Works safely"));
        // Row 2, column 3 shows that the grid was rebuilt with the new Application criterion.
        QCOMPARE(m_fx->window->viewEdit()->cellText(2, 3), QStringLiteral("Works safely"));
    }
};

// QTEST_MAIN creates the application object that these widgets need and runs every private slot as
// a test.
QTEST_MAIN(TestCustomCrit)
#include "tst_customcrit.moc"
