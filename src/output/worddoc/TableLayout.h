// What the two file writers need to know of a table cell: where it stands on the grid and which lines
// surround it. A row's or a column's own line wins over the table's inside and outside lines.
#pragma once

#include "output/worddoc/WordDocument.h"

namespace vy::word {

struct CellBorders {
    BorderLine top, bottom, left, right;
};

CellBorders cellBorders(const TableProps& table, int row, int firstColumn, int span);

// The right edge of grid column `column` (1-based), in twips from the table's left edge.
int columnRightEdge(const TableProps& table, int column);

// Texture 150 (15 per cent) and its kin as a whole percentage; 0 for none.
int shadingPercent(int texture);

} // namespace vy::word
