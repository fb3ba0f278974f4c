/*
 * Keeps a single print preview window in a guarded pointer. load() builds it on first use and
 * loaded() reports it without building one. Closing it by its frame or with "&Close" deletes it,
 * so the pointer falls back to null. showReport hands a prepared report to the viewer, maximises
 * the window and brings it forward, and each resize keeps the viewer filling the window.
 */
#include "ui/dialogs/frmCrystalPrinting.h"

#include "ui/dialogs/ReportViewer.h"
#include "ui/controls/Twips.h"

#include <QPointer>
#include <QPushButton>

namespace vy {

namespace {
// QPointer turns null once the window is deleted by WA_DeleteOnClose or deleteLater, so the next
// load() builds and loads a fresh one.
QPointer<frmCrystalPrinting> g_window;
}

frmCrystalPrinting* frmCrystalPrinting::load()
{
    if (!g_window) {
        g_window = new frmCrystalPrinting;
        g_window->Form_Load();
    }
    return g_window;
}

frmCrystalPrinting* frmCrystalPrinting::loaded()
{
    return g_window;
}

frmCrystalPrinting::frmCrystalPrinting() : QWidget(nullptr, Qt::Window)
{
    setObjectName(QStringLiteral("frmCrystalPrinting"));
    setAttribute(Qt::WA_DeleteOnClose); // closing it by its frame unloads it too
    setWindowTitle(QStringLiteral("Print Preview"));
    setTwipsGeometry(this, 1800, 2520, 9585, 6555);

    CRViewer1 = new ReportViewer(this);
    CRViewer1->setObjectName(QStringLiteral("CRViewer1"));
    setTwipsGeometry(CRViewer1, 0, -30, 9540, 6525);

    // Over the viewer's tool bar, whose own controls keep to its left part.
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    setTwipsGeometry(cmdClose, 5895, 45, 765, 345);
    cmdClose->raise();
    connect(cmdClose, &QPushButton::clicked, this, &frmCrystalPrinting::cmdClose_Click);
}

void frmCrystalPrinting::showReport(std::shared_ptr<PreparedReport> prepared)
{
    setWindowState(windowState() | Qt::WindowMaximized);
    CRViewer1->setReportSource(std::move(prepared));
    CRViewer1->viewReport();
    CRViewer1->setGeometry(0, 0, width(), height());
    CRViewer1->setPrintButtonEnabled(true);
    show();
    raise();
    activateWindow();
}

void frmCrystalPrinting::Form_Resize()
{
    // The height is reduced by the viewer's top: at the constructor's -30-twip top the viewer is
    // taller than the window by that much, and after showReport places it at 0 it matches the
    // window exactly.
    CRViewer1->resize(width(), height() - CRViewer1->y());
}

void frmCrystalPrinting::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmCrystalPrinting::cmdClose_Click()
{
    hide();
    deleteLater(); // unloads the window
}

} // namespace vy
