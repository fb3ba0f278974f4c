/*
 * Builds the Quick Help tool window and fills it. The constructor lays out a browser and a Close
 * button in twips. Form_Load caches every page in m_pages, and SetHelpPage copies one cached page
 * into the browser. Form_Load must therefore run before SetHelpPage, or the page shown is empty. A
 * page whose read fails stays an empty string.
 */
#include "ui/dialogs/frmQuickHelp.h"

#include "data/ErrorLog.h"
#include "data/ProgramData.h"
#include "ui/controls/Twips.h"
#include "ui/controls/VbFonts.h"

#include <QPushButton>
#include <QTextBrowser>

namespace vy {
// Tool plus WindowStaysOnTopHint keeps the window over the main window, and CustomizeWindowHint
// with the title and close hints leaves a title bar whose only button is close.
frmQuickHelp::frmQuickHelp(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmQuickHelp"));
    setAttribute(Qt::WA_DeleteOnClose); // "Close" unloads: the pages are read again next time
    setWindowTitle(QStringLiteral("Quick Help"));
    applyClassicFont(this);
    setFixedSize(twipsToPixels(3195), twipsToPixels(4200));

    QPalette yellow = palette();
    yellow.setColor(QPalette::Window, vbColor(0x00C0FFFF));
    yellow.setColor(QPalette::Button, vbColor(0x00C0FFFF));
    setPalette(yellow);
    setAutoFillBackground(true);

    rtBox = new QTextBrowser(this);
    rtBox->setObjectName(QStringLiteral("rtBox"));
    // Clicking a link in a help page emits anchorClicked instead of replacing the page in the
    // browser.
    rtBox->setOpenLinks(false);
    setTwipsGeometry(rtBox, 30, 60, 3135, 3585);

    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    setTwipsGeometry(cmdClose, 1860, 3750, 1185, 375);
    connect(cmdClose, &QPushButton::clicked, this, &frmQuickHelp::cmdClose_Click);
}

void frmQuickHelp::Form_Load()
{
    // Staying on top of every window is the window's flag (set at construction).
    for (int n = 0; n < kPages; ++n)
        Trap(QStringLiteral("frmQuickHelp_Load"), [&] { m_pages[size_t(n)] = GetQuickHelpText(n + 1); });
}

void frmQuickHelp::SetHelpPage(int intPage)
{
    Trap(QStringLiteral("frmQuickHelp_setHelpPage"), [&] {
        // For example, intPage 7 throws before setHtml runs, so both the browser and m_current
        // keep the previous page.
        if (intPage < 0 || intPage >= kPages)
            throw VbError(ErrNo::SubscriptOutOfRange);
        rtBox->setHtml(m_pages[size_t(intPage)]);
        m_current = intPage;
    });
}

void frmQuickHelp::placeBeside(const QWidget& mainWindow)
{
    // x is the main window's right edge, minus 200 twips, minus this window's own frame width.
    // This puts its right edge 200 twips inside the main window.
    const QRect main = mainWindow.frameGeometry();
    move(main.left() + main.width() - twipsToPixels(200) - frameGeometry().width(),
         main.top() + twipsToPixels(1800));
}

void frmQuickHelp::cmdClose_Click()
{
    close();
}

} // namespace vy
