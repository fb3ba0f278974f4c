// The "View/Edit" tab's rows of the resize layout, as a pure function of the window's outer size W x H in
// twips: the grid fills the tab, and the criterion and four level columns are each a fifth of W wide.
#pragma once

namespace vy::layout {

struct ViewEditLayout {
    double gridWidth = 0;
    double gridHeight = 0;
    double textColumnWidth = 0; // columns 3 to 7, rounded to a whole twip (halves to even)
};

ViewEditLayout viewEditLayout(double W, double H);

} // namespace vy::layout
