#include "output/worddoc/TableLayout.h"

namespace vy::word {

CellBorders cellBorders(const TableProps& t, int row, int firstColumn, int span)
{
    const int rows = static_cast<int>(t.spans.size());
    const int columns = static_cast<int>(t.columnTwips.size());
    const int lastColumn = firstColumn + span - 1;
    CellBorders b;
    b.top = row == 1 ? t.top : t.insideH;
    b.bottom = row == rows ? t.bottom : t.insideH;
    b.left = firstColumn == 1 ? t.left : t.insideV;
    b.right = lastColumn == columns ? t.right : t.insideV;
    // A line set on the row above's bottom or this row's top, on this column's right or the column on the
    // left's right: the heavier one draws the shared edge.
    if (auto it = t.rowTop.find(row); it != t.rowTop.end())
        b.top = it->second;
    if (auto it = t.rowBottom.find(row - 1); it != t.rowBottom.end() && it->second.width >= b.top.width)
        b.top = it->second;
    if (auto it = t.rowBottom.find(row); it != t.rowBottom.end())
        b.bottom = it->second;
    if (auto it = t.rowTop.find(row + 1); it != t.rowTop.end() && it->second.width >= b.bottom.width)
        b.bottom = it->second;
    if (auto it = t.columnRight.find(lastColumn); it != t.columnRight.end())
        b.right = it->second;
    if (auto it = t.columnRight.find(firstColumn - 1); it != t.columnRight.end())
        b.left = it->second;
    return b;
}

int columnRightEdge(const TableProps& t, int column)
{
    int edge = 0;
    for (int c = 0; c < column && c < static_cast<int>(t.columnTwips.size()); ++c)
        edge += t.columnTwips[c];
    return edge;
}

int shadingPercent(int texture)
{
    // Textures 0-1000 are tenths of a per cent.
    return texture > 0 && texture <= 1000 ? texture / 10 : 0;
}

} // namespace vy::word
