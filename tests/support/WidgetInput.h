// Input as the teacher gives it, through real mouse and key events: typing into a box and choosing an
// entry of a drop-down list.
#pragma once

#include <QString>

class QComboBox;
class QWidget;

namespace vy::test {

// Gives the box the focus and types the text, pressing Enter for every "\n".
void typeInto(QWidget* box, const QString& text);

// Opens the list, clicks the entry and waits for the list to close; fails the test when the list has no
// such entry.
void chooseFromList(QComboBox* combo, const QString& entry);

} // namespace vy::test
