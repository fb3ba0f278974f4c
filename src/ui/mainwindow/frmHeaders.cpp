#include "ui/mainwindow/frmHeaders.h"

#include "data/CourseQueries.h"
#include "data/HeaderDatabase.h"
#include "data/TextHelpers.h"
#include "document/VbError.h"
#include "document/clsRubric.h"
#include "output/WaitCursor.h"
#include "ui/controls/CenterForm.h"
#include "ui/controls/FormLabel.h"
#include "ui/controls/Twips.h"
#include "ui/controls/VbFonts.h"
#include "ui/mainwindow/TabCriteriaPage.h"
#include "ui/mainwindow/frmMain.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vy {
namespace {

constexpr double kComboLefts[4] = {690, 2375, 4060, 5745};
constexpr double kLabelTops[4] = {1320, 1335, 1335, 1335};

const QString kCaption = QStringLiteral("Modify category headers for:");

qint32 rubricCourseID()
{
    if (!gRubric)
        throw VbError(91, QStringLiteral("Object variable or With block variable not set"));
    return gRubric->Info()->CourseID();
}

} // namespace

frmHeaders::frmHeaders(frmMain& main)
    : QDialog(&main, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                         Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_main(main)
{
    setObjectName(QStringLiteral("frmHeaders"));
    setWindowTitle(kCaption);
    setModal(true);
    applyClassicFont(this);
    setFixedSize(twipsToPixels(7935), twipsToPixels(4740));

    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        auto* combo = new QComboBox(this);
        combo->setObjectName(QStringLiteral("cbxHeader") + n);
        combo->setEditable(true);
        // Enter is the Okay button's: a typed heading is not added to the list.
        combo->setInsertPolicy(QComboBox::NoInsert);
        setTwipsGeometry(combo, kComboLefts[i], 1590, 1500, 315);
        cbxHeader[size_t(i)] = combo;
        lblHeader[size_t(i)] = makeFormLabel(this, QStringLiteral("lblHeader") + n,
                                             QStringLiteral("Header ") + n, kComboLefts[i], kLabelTops[i],
                                             1500, 255);
    }

    cmdOkay = new QPushButton(QStringLiteral("Okay"), this);
    cmdOkay->setObjectName(QStringLiteral("cmdOkay"));
    cmdOkay->setDefault(true);
    setTwipsGeometry(cmdOkay, 1845, 3285, 1215, 495);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    setTwipsGeometry(cmdCancel, 4875, 3285, 1215, 495);

    connect(cmdOkay, &QPushButton::clicked, this, &frmHeaders::cmdOkay_Click);
    // Esc closes the dialog as Cancel does (QDialog's reject).
    connect(cmdCancel, &QPushButton::clicked, this, &frmHeaders::cmdCancel_Click);
}

void frmHeaders::Form_Load()
{
    const qint32 courseID = rubricCourseID();
    setWindowTitle(kCaption + u' ' + GetCourseNumber(courseID) + u' ' + GetCourseDescription(courseID));

    const QStringList known = categoryHeaderNames();
    const std::array<QLineEdit*, 4> shown = m_main.criteria()->categoryHeadings();
    for (int i = 0; i < 4; ++i) {
        QComboBox* combo = cbxHeader[size_t(i)];
        combo->clear();
        combo->addItems(known);
        // Without a known heading the combos stay empty.
        if (!known.isEmpty())
            combo->setEditText(shown[size_t(i)]->text());
    }
    CenterForm(*this);
}

void frmHeaders::cmdOkay_Click()
{
    // Each heading counts without the blanks around it, in the database and in the course's link.
    QStringList headers;
    for (const QComboBox* combo : cbxHeader)
        headers.append(trimBlanks(combo->currentText()));

    // Each lookup sees the headings added before it, so a new heading typed into two combos (in any
    // letters the database takes as equal) is added once. A blank combo adds nothing.
    for (const QString& header : headers) {
        if (!header.isEmpty() && GetCategoryHeaderID(header) == -1)
            AddCategoryHeader(header);
    }
    {
        const WaitCursor wait;
        SaveCourseHeaderLink(rubricCourseID(), headers);
    }
    m_main.criteria()->showCategoryHeadings(headers);
    accept();
}

void frmHeaders::cmdCancel_Click()
{
    reject();
}

void frmHeaders::showModal(frmMain& main)
{
    frmHeaders dialog(main);
    dialog.Form_Load();
    dialog.exec();
}

} // namespace vy
