/*
 * Builds and loads the splash screen. The constructor records the window in g_loaded, which
 * loaded() and unloadIfLoaded() read and the destructor clears. Other code can thus find or close
 * the splash without holding a pointer to it. Form_Load fills the labels, opens the slot-0
 * criteria database, writes both versions and centres the window. Each step runs through loadStep,
 * so a failure shows the error text and the following step still runs.
 */
#include "ui/dialogs/frmSplash.h"

#include "data/DataModule.h"
#include "data/ProgramData.h"
#include "data/ProgramVersion.h"
#include "document/Messenger.h"
#include "document/VbError.h"
#include "ui/controls/CenterForm.h"
#include "ui/controls/FormLabel.h"
#include "ui/dialogs/FormLoadStep.h"
#include "ui/common/ProgramIdentity.h"
#include "ui/controls/Twips.h"
#include "ui/controls/VbFonts.h"

#include <QFrame>
#include <QLabel>

namespace vy {
namespace {

// This is the most recently constructed splash, or null once it has been destroyed.
frmSplash* g_loaded = nullptr;

const QString kLoadErrorText = QStringLiteral(
    "Unkown Error Number %1 has occured.\r\nif the error persists contact support at %2 or %3");

// Every load step shares the one kLoadErrorText message.
template <class Step> void loadStep(Step&& step)
{
    runLoadStep(kLoadErrorText, std::forward<Step>(step));
}

QLabel* makeLabel(QWidget* parent, const char* name, double left, double top, double width, double height,
                  bool bold = false)
{
    QLabel* label = makeFormLabel(parent, QLatin1String(name), QString(), left, top, width, height);
    label->setWordWrap(true);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

} // namespace

frmSplash::frmSplash() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    g_loaded = this;
    setObjectName(QStringLiteral("frmSplash"));
    // With this flag, unloadIfLoaded's close() destroys the window. The destructor then clears
    // g_loaded, so loaded() returns null.
    setAttribute(Qt::WA_DeleteOnClose);
    applyClassicFont(this);
    setFixedSize(twipsToPixels(7605), twipsToPixels(4740));

    fraSplash = new QFrame(this);
    fraSplash->setObjectName(QStringLiteral("fraSplash"));
    QPalette navy = fraSplash->palette();
    navy.setColor(QPalette::Window, vbColor(0x00800000));
    fraSplash->setPalette(navy);
    fraSplash->setAutoFillBackground(true);
    // rect() already has the fixed size set above, so the navy frame covers the whole window.
    fraSplash->setGeometry(rect());

    imgPicture = makeLabel(fraSplash, "imgPicture", 60, 150, 7500, 4500);
    imgPicture->setScaledContents(true);
    lblCompany = makeLabel(fraSplash, "lblCompany", 4050, 2910, 3375, 945, true);
    lblCR1 = makeLabel(fraSplash, "lblCR1", 3870, 2910, 405, 375, true);
    lblWarning = makeLabel(fraSplash, "lblWarning", 120, 2940, 3675, 1185);
    lblExpect = makeLabel(fraSplash, "lblExpect", 4050, 3990, 3675, 675);
    lblDBVer = makeLabel(fraSplash, "lblDBVer", 90, 4125, 3540, 225);
    lblPrgVer = makeLabel(fraSplash, "lblPrgVer", 90, 4350, 2475, 270);
}

void frmSplash::showEvent(QShowEvent* event)
{
    // The picture is fetched only while the label has none, so showing the window again does not
    // reload it.
    if (imgPicture->pixmap().isNull())
        imgPicture->setPixmap(identity::splashPicture());
    QWidget::showEvent(event);
}

frmSplash::~frmSplash()
{
    // A newer splash may already have replaced g_loaded; only the window it points to clears it.
    if (g_loaded == this)
        g_loaded = nullptr;
}

frmSplash* frmSplash::loaded()
{
    return g_loaded;
}

void frmSplash::unloadIfLoaded()
{
    if (g_loaded)
        g_loaded->close();
}

void frmSplash::Form_Load()
{
    loadStep([this] {
        lblCompany->setText(identity::splashCompanyText());
        lblCR1->setText(QStringLiteral("\u00A9"));
        lblWarning->setText(identity::splashWarningText());
        lblExpect->setText(identity::splashExpectationsText());
    });
    // A database that is missing or held by another running copy ends the program inside this call;
    // only an error it raises itself is shown here.
    try {
        // Only VbError is caught here, and its number goes into the shared message. Any other
        // exception leaves Form_Load.
        OpenCriteriaDatabaseSlot0();
    } catch (const VbError& e) {
        showUnknownLoadError(kLoadErrorText, e.number());
    }
    loadStep([this] { lblDBVer->setText(QStringLiteral("DB Ver: ") + GetDatabaseVersion()); });
    loadStep([this] {
        // For example, a major version of 3 and a minor version of 12 show "Program Version:
        // 3.12".
        lblPrgVer->setText(QStringLiteral("Program Version: %1.%2").arg(kVersionMajor).arg(kVersionMinor));
    });
    // The size is fixed at construction, so centring does not depend on the texts set above.
    loadStep([this] { CenterForm(*this); });
}

} // namespace vy
