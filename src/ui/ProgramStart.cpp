#include "ui/ProgramStart.h"

#include "output/WaitCursor.h"
#include "output/worddoc/DocumentCopies.h"
#include "ui/FirstPaint.h"
#include "ui/controls/SpellChecker.h"
#include "ui/dialogs/frmSplash.h"
#include "ui/mainwindow/frmMain.h"

#include <QApplication>
#include <QTimer>

namespace vy {

ProgramStart::ProgramStart(QString commandLine, std::chrono::milliseconds splashTick, QObject* parent)
    : QObject(parent), m_commandLine(std::move(commandLine)), m_splashTick(splashTick)
{
}

ProgramStart::~ProgramStart()
{
    delete m_main.data();
    delete m_splash.data();
}

frmMain* ProgramStart::mainWindow() const
{
    return m_main.data();
}
frmSplash* ProgramStart::splash() const
{
    return m_splash.data();
}

void ProgramStart::begin()
{
    m_splash = new frmSplash();
    m_splash->Form_Load();
    if (m_splashTick.count() <= 0) {
        StartMainWindow();
        return;
    }
    m_splash->show();
    m_timer = new QTimer(this);
    m_timer->setInterval(m_splashTick);
    connect(m_timer, &QTimer::timeout, this, [this] {
        if (++m_ticks < 3)
            return;
        m_timer->stop();
        StartMainWindow();
    });
    m_timer->start();
}

void ProgramStart::StartMainWindow()
{
    {
        const WaitCursor busy;
        // Only the first tab's page is made before the window shows; the others follow its first paint.
        m_main = new frmMain(nullptr, HiddenPages::BuildWhenNeeded);
        m_main->setAttribute(Qt::WA_DeleteOnClose);
        m_main->Form_Load(m_commandLine);
    }
    emit mainWindowLoaded();
    // The spelling dictionary is read once the window is up, on a thread of its own; the pages of the
    // other tabs are made one turn of the event loop later, after what else waited for the first paint.
    runAfterFirstPaint(*m_main, [] { SpellChecker::instance().preload(); });
    // Copies of unsaved documents shown in an earlier run: a viewer may still read a recent one.
    runAfterFirstPaint(*m_main, [] { word::removeOldDocumentCopies(); });
    frmMain* main = m_main.data();
    runAfterFirstPaint(*main, [main] { QTimer::singleShot(0, main, [main] { main->buildAllPages(); }); });
    m_main->show();
    if (m_splash)
        m_splash->close();
    emit mainWindowShown();
}

QString commandLineText(const QStringList& arguments)
{
    return arguments.mid(1).join(QLatin1Char(' '));
}

} // namespace vy
