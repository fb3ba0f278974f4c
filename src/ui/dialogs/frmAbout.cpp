/*
 * The About box. The constructor builds a fixed-size dialog whose labels, credits box and buttons
 * sit on one coloured frame, placed in twips. Form_Load then fills them in separate steps, so one
 * failing step only shows an error box and the rest still load. The View Status Log button uses
 * its own caption as state. Its first click replaces the credits with the status log; after that
 * each click copies that text to the clipboard.
 */
#include "ui/dialogs/frmAbout.h"

#include "data/ErrorLog.h"
#include "data/ProgramData.h"
#include "data/ProgramVersion.h"
#include "data/TeacherSchoolData.h"
#include "document/Messenger.h"
#include "ui/common/DataFill.h"
#include "ui/controls/FormLabel.h"
#include "ui/dialogs/FormLoadStep.h"
#include "ui/common/ProgramIdentity.h"
#include "ui/controls/Twips.h"
#include "ui/controls/VbFonts.h"

#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace vy {
namespace {

const QString kViewStatusLog = QStringLiteral("&View Status Log");
const QString kCopyStatusLog = QStringLiteral("&Copy Status Log");

// Text boxes hold line feeds where the program's texts hold CR LF.
QString boxText(QString text)
{
    // Example: "Main St\r\nTown" becomes "Main St\nTown"; a lone CR is kept.
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

QLabel* makeLabel(QWidget* parent, const char* name, double left, double top, double width, double height)
{
    return makeFormLabel(parent, QLatin1String(name), QString(), left, top, width, height);
}

// Filled by runLoadStep: %1 with the error number, %2 with the support phone, %3 with the support
// mail address.
const QString kLoadErrorText = QStringLiteral(
    "Unkown Error Number %1 has occured.  If the error persists\r\ncontact support at %2 or email at %3");

// One step of the box's load: a failure is shown, not logged, and the load goes on.
template <class Step> void loadStep(Step&& step)
{
    runLoadStep(kLoadErrorText, std::forward<Step>(step));
}

} // namespace

void FillStatusLog(QPlainTextEdit& box)
{
    box.setPlainText(boxText(StatusLogText(GetDatabaseVersion())));
}

frmAbout::frmAbout(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setModal(true);
    applyClassicFont(this);
    // The size is fixed before the frame takes rect() below, so the frame covers the whole dialog.
    setFixedSize(twipsToPixels(7620), twipsToPixels(4620));

    fraBackground = new QFrame(this);
    fraBackground->setObjectName(QStringLiteral("fraBackground"));
    fraBackground->setFrameShape(QFrame::NoFrame);
    QPalette navy = fraBackground->palette();
    navy.setColor(QPalette::Window, vbColor(0x00800000));
    fraBackground->setPalette(navy);
    fraBackground->setAutoFillBackground(true);
    // The frame paints its Window colour behind every control placed on it.
    fraBackground->setGeometry(rect());

    // Created first, so the labels made after it are stacked above the picture.
    Image1 = makeLabel(fraBackground, "Image1", 60, 120, 7500, 4500);
    Image1->setScaledContents(true);
    lblDBVersion = makeLabel(fraBackground, "lblDBVersion", 90, 180, 3675, 225);
    lblPrgVer = makeLabel(fraBackground, "lblPrgVer", 120, 360, 2475, 270);
    lblSchoolName = makeLabel(fraBackground, "lblSchoolName", 210, 2370, 3675, 225);
    lblSchoolAddr = makeLabel(fraBackground, "lblSchoolAddr", 210, 2580, 3675, 945);
    lblSchoolAddr->setWordWrap(true);
    const QStringList maker = identity::aboutMakerLines();
    // Six rows 210 twips apart. value() gives an empty text when fewer maker lines are given.
    for (int i = 0; i < 6; ++i) {
        lblMaker[size_t(i)] = makeLabel(fraBackground, "lblMaker", 210, 3315 + 210 * i, 3375, 210);
        lblMaker[size_t(i)]->setText(maker.value(i));
    }
    Label1 = makeLabel(fraBackground, "Label1", 3720, 2265, 1000, 225);
    Label1->setText(QStringLiteral("Credits"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);

    txtCredits = new QPlainTextEdit(fraBackground);
    txtCredits->setObjectName(QStringLiteral("txtCredits"));
    txtCredits->setReadOnly(true);
    txtCredits->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtCredits->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtCredits->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTwipsGeometry(txtCredits, 3660, 2500, 3765, 1515);

    cmdViewStatusLog = new QPushButton(kViewStatusLog, fraBackground);
    cmdViewStatusLog->setObjectName(QStringLiteral("cmdViewStatusLog"));
    setTwipsGeometry(cmdViewStatusLog, 3600, 4150, 1575, 375);
    cmdOk = new QPushButton(QStringLiteral("&OK"), fraBackground);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    setTwipsGeometry(cmdOk, 5880, 4150, 1575, 375);
    // As default button, OK is also pressed by Enter.
    cmdOk->setDefault(true);

    connect(cmdViewStatusLog, &QPushButton::clicked, this, &frmAbout::cmdViewStatusLog_Click);
    connect(cmdOk, &QPushButton::clicked, this, &frmAbout::cmdOk_Click);
}

void frmAbout::Form_Load()
{
    loadStep([this] {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->geometry();
            // Centred on the primary screen using the frame geometry, so the title bar is counted.
            // Without a primary screen the dialog stays where it is.
            move(area.left() + (area.width() - frameGeometry().width()) / 2,
                 area.top() + (area.height() - frameGeometry().height()) / 2);
        }
    });
    loadStep([this] { Image1->setPixmap(identity::splashPicture()); });
    loadStep([this] { lblDBVersion->setText(QStringLiteral("DB Ver: ") + GetDatabaseVersion()); });
    loadStep([this] {
        lblPrgVer->setText(QStringLiteral("Program Version: %1.%2").arg(kVersionMajor).arg(kVersionMinor));
    });
    loadStep([this] {
        lblSchoolName->setText(GetSchoolName());
        lblSchoolAddr->setText(boxText(GetSchoolAddress()));
    });
    loadStep([this] { FillAboutCredits(*txtCredits); });
    loadStep([this] {
        setWindowTitle(QStringLiteral("Vellumry Version %1.%2.%3")
                           .arg(kVersionMajor)
                           .arg(kVersionMinor)
                           .arg(kVersionRevision));
    });
}

void frmAbout::cmdViewStatusLog_Click()
{
    // The caption tells which click this is. The first loads the log into the credits box and
    // turns the button into Copy; every later click copies whatever the box now shows.
    if (cmdViewStatusLog->text() == kViewStatusLog) {
        txtCredits->clear();
        FillStatusLog(*txtCredits);
        cmdViewStatusLog->setText(kCopyStatusLog);
    } else {
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        // The whole text of the box is copied, not a selection.
        clipboard->setText(txtCredits->toPlainText());
    }
}

void frmAbout::cmdOk_Click()
{
    // Closes the modal box with an accepted result.
    accept();
}

} // namespace vy
