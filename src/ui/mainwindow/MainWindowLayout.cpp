/*
 * Turns the window's outer size into positions and sizes in twips. It covers the minimum size, the
 * tab frame with its button row, and the Setup tab.
 */
#include "ui/mainwindow/MainWindowLayout.h"

#include "ui/controls/Twips.h"

namespace vy::layout {

std::optional<OuterSize> minimumSizeCorrection(double W, double H)
{
    // For example, 9000 x 6000 first becomes 9000 x 6850; the next resize then raises the width.
    if (H < kMinimumHeight)
        return OuterSize{W, kMinimumHeight};
    if (W < kMinimumWidth)
        return OuterSize{kMinimumWidth, H};
    return std::nullopt;
}

FrameLayout frameLayout(double W, double H)
{
    FrameLayout f;
    f.tabWidth = W - 350;
    f.tabHeight = H - 1000;
    f.buttonTop = H - kButtonHeight - 450;
    // The buttons spread with the width; the gaps after "&Autofill" are wider (multipliers 1, 2, 6, 7, 8).
    const double a = double(roundHalfEven((W - 10500) / 8 + 125));
    f.buttonLefts = {30, a + 1500, 2 * a + 3100, 6 * a + 4600, 7 * a + 6100, 8 * a + 7600};
    return f;
}

SetupLayout setupLayout(double W, double H, double tabTop, double tabHeight, double aboutWidth,
                        double aboutHeight)
{
    SetupLayout s;
    // For H = 6987.5 the step is 100, giving command tops 600, 1925, 3250; each description sits
    // 350 below its command.
    const double step = double(roundHalfEven((H - 6187.5) / 8));
    s.commandTops = {step + 500, 3 * step + 1625, 5 * step + 2750};
    s.descriptionTops = {step + 850, 3 * step + 1975, 5 * step + 3100};
    // The rights label sits 200 twips above the tab's bottom and is centred across the window.
    s.aboutTop = tabTop + tabHeight - (aboutHeight + 200);
    s.aboutLeft = (W - aboutWidth) / 2;
    return s;
}

} // namespace vy::layout
