// Small window helpers: type-ahead search in a drop-down list, the fixed sideways scroll width of the
// main window's long lists, the maker's web pages and mail addresses, a wait that lets events run,
// and a field splitter.
#pragma once

#include <QString>
#include <functional>

class QComboBox;
class QWidget;

namespace vy {

// Seconds since midnight, as the helpers below read the clock. Tests may install their own clock;
// an empty function restores the system's.
using SecondsSinceMidnight = std::function<double()>;
void setTimerSource(SecondsSinceMidnight clock);
double Timer();

// From a combo box's key-press handler: printable keys typed within 2.5 seconds of each other in the
// same combo box build a prefix, and the first entry beginning with it (letter case ignored) is
// selected as a click would. Handled keys are set to 0; other keys are left alone.
void ComboTypeAhead(QComboBox& combo, int& keyAscii);
// Runs ComboTypeAhead on every key pressed in the combo box (and its edit line), swallowing the keys
// it handles.
void installComboTypeAhead(QComboBox& combo);

// Lets the seven long lists of the main window scroll sideways over at least 1250 pixels, and to the end
// of their longest line where that is longer.
void SetListHorizontalExtents(QWidget& mainWindow);
inline constexpr int kListHorizontalExtent = 1250;

// The maker's FAQ and update pages in the default browser, and a new message to the maker's support
// or comments address in the default mail program. Nothing is reported when that fails.
void OpenFaqPage();
void OpenUpdatePage();
void EmailSupport();
void EmailComments();

// Returns when the time has passed, letting window events run meanwhile (callers must expect
// re-entry). Never waits across midnight: it stops when the clock passes 86395 or reads exactly 0.
void WaitSeconds(double seconds);

// The n-th piece (from 1) of text cut at delimiter, the delimiter found without regard to letter case;
// "" when there is no such piece. Each piece after the first starts one character after the delimiter
// before it.
QString GetDelimitedField(int n, const QString& text, const QString& delimiter);

} // namespace vy
