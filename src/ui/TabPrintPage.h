// The "Print" tab: rubric settings, print, preview and export of the rubric and the three sheets.
#pragma once

#include "ui/TabPage.h"

namespace vy {

class TabPrintPage : public TabPage {
    Q_OBJECT
public:
    explicit TabPrintPage(frmMain& main, QWidget* parent = nullptr);

    // Selects optOrientation(0) "Portrait" for 0, optOrientation(1) "Landscape" for 1 (its Click runs),
    // neither for any other value.
    void showOrientation(long orientation);
    // Sets the text of txtfontsize (its Change runs).
    void setFontSizeText(const QString& text);

};

} // namespace vy
