// The small pictures of the Criteria tab's picture buttons and the lists' drag icon, drawn at run time.
#pragma once

#include <QPixmap>

namespace vy::pictures {

QPixmap clearFilter();       // "x" above a filter box and beside the keyword
QPixmap search();            // magnifying glass: run the keyword search
QPixmap addCriterion();      // arrow right: pool to the selected criteria
QPixmap removeCriterion();   // arrow left: remove the selected criterion
QPixmap removeAllCriteria(); // double arrow left
QPixmap listDragIcon();      // a sheet with lines, shown under the pointer while dragging a list entry

} // namespace vy::pictures
