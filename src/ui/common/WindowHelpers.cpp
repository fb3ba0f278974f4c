/*
 * Small window helpers used across the program: a clock that can be replaced, combo box
 * type-ahead, list scroll widths, Help menu links, a busy wait and a delimited-field reader. Timer
 * drives both the type-ahead's 2.5-second window and WaitSeconds, so a test that installs a clock
 * with setTimerSource controls both. The type-ahead keeps one shared state, so typing in a second
 * combo starts a new prefix.
 */
#include "ui/common/WindowHelpers.h"

#include "ui/common/Dialogs.h"
#include "ui/common/ProgramIdentity.h"
#include "ui/controls/VbControls.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QThread>
#include <QTime>
#include <QWidget>

namespace vy {
namespace {

SecondsSinceMidnight g_clock;

// The type-ahead's state, one for the whole program.
struct TypeAhead {
    double lastKeyTime = 0;
    QString prefix;
    QPointer<QComboBox> combo;
};
TypeAhead g_typeAhead;

} // namespace

void setTimerSource(SecondsSinceMidnight clock)
{
    g_clock = std::move(clock);
}

double Timer()
{
    if (g_clock)
        return g_clock();
    // Milliseconds since midnight divided by 1000; for example, 13:00:00.250 gives 46800.25.
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

void ComboTypeAhead(QComboBox& combo, int& keyAscii)
{
    if (keyAscii < 32 || keyAscii > 127)
        return;
    const double now = Timer();
    const QChar typed = QChar(char16_t(keyAscii));
    // Keys typed less than 2.5 s apart on the same combo extend the prefix: "g" and then "r" one
    // second later searches for "gr", but after 3 s the search restarts with "r". QPointer reads
    // null once the remembered combo is destroyed, so a dead combo never matches.
    if (now - g_typeAhead.lastKeyTime < 2.5 && g_typeAhead.combo == &combo) {
        g_typeAhead.prefix += typed;
    } else {
        g_typeAhead.prefix = typed;
        g_typeAhead.combo = &combo;
    }
    // Without the case-sensitive flag, Qt's match ignores letter case.
    const int found = combo.findText(g_typeAhead.prefix, Qt::MatchStartsWith);
    if (found >= 0) {
        if (auto* vbCombo = qobject_cast<VbComboBox*>(&combo))
            vbCombo->setListIndex(found);
        else
            combo.setCurrentIndex(found);
    }
    // The key is used up even when nothing matches, so the combo's own key handling never sees it.
    keyAscii = 0;
    g_typeAhead.lastKeyTime = now;
}

namespace {
class TypeAheadFilter final : public QObject {
public:
    TypeAheadFilter(QComboBox& combo) : QObject(&combo), m_combo(combo) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->text().size() != 1 || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        int keyAscii = key->text().at(0).unicode();
        ComboTypeAhead(m_combo, keyAscii);
        // Returning true swallows the printable keys that ComboTypeAhead handled; every other key
        // reaches the combo.
        return keyAscii == 0;
    }

private:
    QComboBox& m_combo;
};
} // namespace

void installComboTypeAhead(QComboBox& combo)
{
    auto* filter = new TypeAheadFilter(combo);
    combo.installEventFilter(filter);
    // An editable combo sends its keys to its line edit, so the filter must watch the line edit as
    // well.
    if (combo.lineEdit())
        combo.lineEdit()->installEventFilter(filter);
}

void SetListHorizontalExtents(QWidget& mainWindow)
{
    static const char* const lists[] = {
        "lstLimitCrit",           "lstSuggestExpect",        "lstGlobalOverallExpect",
        "lstSuggSpecificExpect",  "lstGlobalSpecificExpect", "lstSelectOverallExpect",
        "lstSelectSpecificExpect"};
    for (const char* name : lists)
        if (auto* list = mainWindow.findChild<VbListBox*>(QLatin1String(name)))
            list->setHorizontalExtent(kListHorizontalExtent);
}

void OpenFaqPage()
{
    dialogs().openWithDesktop(identity::faqUrl());
}
void OpenUpdatePage()
{
    dialogs().openWithDesktop(identity::updateUrl());
}
void EmailSupport()
{
    dialogs().openWithDesktop(QStringLiteral("mailto:") + identity::supportMail());
}
void EmailComments()
{
    dialogs().openWithDesktop(QStringLiteral("mailto:") + identity::commentsMail());
}

void WaitSeconds(double seconds)
{
    const double start = Timer();
    for (;;) {
        const double now = Timer();
        if (!(now < start + seconds))
            return;
        // Stops in the last five seconds of the day or when the clock reads zero, because the
        // clock wraps at midnight and start + seconds could then never be reached.
        if (now > 86395 || now == 0)
            return;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // With an installed clock the loop never sleeps, so only the test's clock sets the pace of
        // the wait.
        if (!g_clock)
            QThread::msleep(1);
    }
}

QString GetDelimitedField(int n, const QString& text, const QString& delimiter)
{
    const QString whole = n == 1 ? text : QString();
    if (text.indexOf(delimiter, 0, Qt::CaseInsensitive) < 0)
        return whole;
    int piece = 0;
    qsizetype start = 0;
    for (;;) {
        const qsizetype found = text.indexOf(delimiter, start, Qt::CaseInsensitive);
        if (found < 0)
            return n == piece + 1 ? text.mid(start) : whole;
        if (++piece == n)
            return text.mid(start, found - start);
        start = found + 1;
    }
}

} // namespace vy
