// The main window's resize rules as pure functions of the window's outer size W x H in twips:
// the minimum size, the tab control and the row of buttons under it, and the "Setup" tab.
// (Each other tab's rows live with that tab's page.)
#pragma once

#include <array>
#include <optional>

namespace vy::layout {

inline constexpr double kMinimumWidth = 9720;
inline constexpr double kMinimumHeight = 6850;
inline constexpr double kDesignWidth = 9600;
inline constexpr double kDesignHeight = 6585;
inline constexpr double kTabLeft = 60;
inline constexpr double kTabTop = 120;
inline constexpr double kButtonHeight = 315;

struct OuterSize {
    double W = 0;
    double H = 0;
    bool operator==(const OuterSize&) const = default;
};

// The size a window smaller than the minimum is raised to: the height first, and only one of the two
// per call (the change raises a new resize, which fixes the other). Nothing when the size is allowed.
std::optional<OuterSize> minimumSizeCorrection(double W, double H);

// The tab control and the six buttons cmdPrev, cmdNext, cmdautfillexpectations, cmdSave, cmdHelp, cmdQuit.
struct FrameLayout {
    double tabWidth = 0;
    double tabHeight = 0;
    double buttonTop = 0;
    std::array<double, 6> buttonLefts{};
};
FrameLayout frameLayout(double W, double H);

// The "Setup" tab: the three command buttons, their three descriptions and the rights label.
struct SetupLayout {
    std::array<double, 3> commandTops{};     // cmdNew, cmdOpen, cmdTemplate
    std::array<double, 3> descriptionTops{}; // lblDescription(0..2)
    double aboutTop = 0;
    double aboutLeft = 0;
};
SetupLayout setupLayout(double W, double H, double tabTop, double tabHeight, double aboutWidth,
                        double aboutHeight);

} // namespace vy::layout
