/*
 * Builds the Add Custom Criteria dialog in twips and fills its category choices from the main
 * window's heading boxes. On Add, it checks the entries in a fixed order: the description, each
 * level, distinct levels, the category, then a unique description. Only then does it add the
 * criterion to the rubric and to the category's list box. A failed check shows a message and
 * leaves the dialog open with nothing changed. showModal makes a fresh dialog, loads it and runs
 * it modally; the dialog keeps a reference to the main window for its lists, its state and the
 * View/Edit tab.
 */
#include "ui/mainwindow/frmCustomCrit.h"

#include "data/ErrorLog.h"
#include "data/TextHelpers.h"
#include "document/Messenger.h"
#include "document/clsRubric.h"
#include "ui/controls/CenterForm.h"
#include "ui/controls/FormLabel.h"
#include "ui/controls/LineBreaks.h"
#include "ui/mainwindow/ListMembership.h"
#include "ui/mainwindow/RandomId.h"
#include "ui/controls/SpellTextBox.h"
#include "ui/mainwindow/TabCriteriaPage.h"
#include "ui/mainwindow/TabViewEditPage.h"
#include "ui/controls/Twips.h"
#include "ui/controls/VbDragListBox.h"
#include "ui/controls/VbFonts.h"
#include "ui/mainwindow/frmMain.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace vy {
namespace {

SpellTextBox* makeSpellBox(QWidget* parent, const QString& name, double top)
{
    // Every spell box shares the same left edge, width and height; only the top differs. Tab moves
    // the focus instead of typing a tab character.
    auto* box = new SpellTextBox(parent);
    box->setObjectName(name);
    box->setTabChangesFocus(true);
    setTwipsGeometry(box, 1560, top, 8895, 615);
    return box;
}

// A box's text as the rubric keeps it: apostrophes as backquotes, CR LF line breaks, blanks kept.
QString rubricText(const SpellTextBox& box)
{
    QString text = box.text();
    // The apostrophes are replaced in place, before the line breaks are converted.
    ReplaceApostrophes(text);
    return toRubricLineBreaks(text);
}

bool categoryHasDescription(const clsCategory& list, const QString& description)
{
    // Both sides are case-folded, so a new "Reads Aloud" matches an existing "reads aloud", just
    // as the rubric's keys would.
    const QString folded = description.toCaseFolded();
    for (const auto& criterion : list) {
        if (criterion->Description().toCaseFolded() == folded)
            return true;
    }
    return false;
}

// These are the tops of the four level rows, 720 twips apart; each row's label and box share its
// top.
constexpr double kLevelTops[4] = {1920, 2640, 3360, 4080};

} // namespace

frmCustomCrit::frmCustomCrit(frmMain& main)
    : QDialog(&main, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                         Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_main(main)
{
    setObjectName(QStringLiteral("frmCustomCrit"));
    setWindowTitle(QStringLiteral("Add Custom Criteria"));
    setModal(true);
    setFont(vbFont(QStringLiteral("MS Sans Serif"), 9.75));
    setFixedSize(twipsToPixels(10905), twipsToPixels(5760));

    lblInstructions = makeFormLabel(
        this, QStringLiteral("lblInstructions"),
        QStringLiteral("To add a customized criteria to your rubric you must fill in all of the "
                       "boxes below and select a category to place it under."),
        480, 120, 10335, 495);
    lblInstructions->setWordWrap(true);
    Label1 = makeFormLabel(this, QStringLiteral("Label1"), QStringLiteral("&Category"), 405, 720, 1215, 255);
    cbxCategory = new QComboBox(this);
    cbxCategory->setObjectName(QStringLiteral("cbxCategory"));
    cbxCategory->setEditable(false);
    setTwipsGeometry(cbxCategory, 1605, 720, 2895, 360);
    Label1->setBuddy(cbxCategory);

    lblCriteriaDesc = makeFormLabel(this, QStringLiteral("lblCriteriaDesc"), QStringLiteral("&Description:"),
                                    405, 1200, 1215, 255);
    txtDescription = makeSpellBox(this, QStringLiteral("txtDescription"), 1200);
    lblCriteriaDesc->setBuddy(txtDescription);

    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        // The & comes before the digit, so the mnemonics Alt+1 to Alt+4 move the focus to the
        // level boxes through their buddies.
        lblLevel[size_t(i)] =
            makeFormLabel(this, QStringLiteral("lblLevel") + n, QStringLiteral("Level &%1:").arg(n), 405,
                          kLevelTops[i], 1215, 255);
        txtLevel[size_t(i)] = makeSpellBox(this, QStringLiteral("txtLevel") + n, kLevelTops[i]);
        lblLevel[size_t(i)]->setBuddy(txtLevel[size_t(i)]);
    }

    cmdAddCriteria = new QPushButton(QStringLiteral("&Add Criteria"), this);
    cmdAddCriteria->setObjectName(QStringLiteral("cmdAddCriteria"));
    // Neither button is auto-default, so neither one becomes the dialog's default button for
    // Enter.
    cmdAddCriteria->setAutoDefault(false);
    setTwipsGeometry(cmdAddCriteria, 3645, 4920, 1455, 495);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    setTwipsGeometry(cmdCancel, 5805, 4920, 1455, 495);

    connect(cmdAddCriteria, &QPushButton::clicked, this, &frmCustomCrit::cmdAddCriteria_Click);
    // Esc closes the dialog as Cancel does (QDialog's reject).
    connect(cmdCancel, &QPushButton::clicked, this, &frmCustomCrit::cmdCancel_Click);
}

void frmCustomCrit::Form_Load()
{
    // A failure while filling is logged by Trap, and the dialog still shows. Index -1 leaves no
    // category chosen, so the category check in cmdAddCriteria_Click stops an Add until the
    // teacher picks one.
    Trap(QStringLiteral("frmCustomCrit_Form_Load"), [this] {
        cbxCategory->clear();
        for (const QLineEdit* heading : m_main.criteria()->categoryHeadings())
            cbxCategory->addItem(heading->text());
        cbxCategory->setCurrentIndex(-1);
        CenterForm(*this);
    });
}

void frmCustomCrit::cmdAddCriteria_Click()
{
    Trap(QStringLiteral("frmCustomCrit_cmdAddCriteria_Click"), [this] {
        // The checks run in this order and the first one that fails ends the click: the
        // description, each level from 1 to 4 (with the focus moved to the first blank one),
        // distinct levels, the category, then uniqueness.
        if (isBlank(txtDescription->text())) {
            MsgBox(QStringLiteral("You have to enter a description for the criteria."), MsgButtons::OK,
                   MsgIcon::Information, QStringLiteral("Description Needed"));
            txtDescription->setFocus(Qt::OtherFocusReason);
            return;
        }
        for (SpellTextBox* level : txtLevel) {
            if (isBlank(level->text())) {
                MsgBox(QStringLiteral("You have to fill in all of the levels to add a criteria."),
                       MsgButtons::OK, MsgIcon::Information, QStringLiteral("Level Needed"));
                level->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
        // The six pairs (0,1) through (2,3) are compared after trimBlanks only, so " Good " equals
        // "Good" but "good" does not.
        for (int j = 0; j < 4; ++j) {
            for (int k = j + 1; k < 4; ++k) {
                if (trimBlanks(txtLevel[size_t(j)]->text()) == trimBlanks(txtLevel[size_t(k)]->text())) {
                    MsgBox(QStringLiteral("All levels must be different from each other."), MsgButtons::OK,
                           MsgIcon::None);
                    return;
                }
            }
        }
        // The combo index is the category index. Form_Load adds the headings in categoryHeadings
        // order, and byIndex and categoryLists are indexed the same way. An index of -1 means none
        // is chosen.
        const int category = cbxCategory->currentIndex();
        if (category < 0 || category >= clsCategories::kCount) {
            MsgBox(QStringLiteral("You have to select a category to put this criteria in."), MsgButtons::OK,
                   MsgIcon::Information, QStringLiteral("No Category"));
            return;
        }
        // The description is converted to the rubric's form once and used for the duplicate
        // checks, the rubric and the list box alike, so all three compare the same text.
        const QString description = rubricText(*txtDescription);
        // This is checked only after the entries pass. The error goes to the surrounding Trap,
        // which logs it, and the dialog stays open.
        if (!gRubric)
            throw VbError(91, QStringLiteral("Object variable or With block variable not set"));
        const std::shared_ptr<clsCategory> list = gRubric->Categories()->byIndex(category);
        QListWidget* listBox = m_main.criteria()->categoryLists().at(size_t(category));
        // The rubric's keys ignore letter case: a description it would refuse counts as taken as well.
        if (ItemAlreadyInList(*listBox, description) || categoryHasDescription(*list, description)) {
            MsgBox(QStringLiteral("You have to have a unique description for the criteria."), MsgButtons::OK,
                   MsgIcon::None);
            return;
        }

        // The same description fills both text arguments of Add.
        const qint32 id = NewCriterionID();
        const std::shared_ptr<clsCriteria> criterion = list->Add(id, description, description);
        // Level texts are added in box order, Level 1 first, each in the rubric's form.
        for (SpellTextBox* level : txtLevel)
            criterion->Levels()->Add(rubricText(*level));
        // Shown in the list only once the rubric holds it.
        listBox->addItem(description);
        // Setting this flag makes closing or quitting the main window ask whether to save.
        m_main.state().mblnRubricChanged = true;
        // The grid is rebuilt so the new criterion shows under its category heading.
        m_main.viewEdit()->LoadPreviewTab();
        // The dialog is accepted only here; every failed check above returns first and keeps it
        // open.
        accept();
    });
}

void frmCustomCrit::cmdCancel_Click()
{
    reject();
}

void frmCustomCrit::showModal(frmMain& main)
{
    // The dialog is made on the stack and destroyed when exec returns, so each call starts with
    // empty boxes and no category chosen.
    frmCustomCrit dialog(main);
    dialog.Form_Load();
    dialog.exec();
}

} // namespace vy
