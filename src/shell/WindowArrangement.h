#pragma once

class QMdiArea;

// The frame's four arrangements of its child windows.
namespace WindowArrangement {

void cascade(QMdiArea* area);
// Children stacked top to bottom, each the full width of the area.
void tileHorizontal(QMdiArea* area);
// Children side by side, each the full height of the area.
void tileVertical(QMdiArea* area);
// Minimised children lined up along the bottom edge, left to right.
void arrangeIcons(QMdiArea* area);

} // namespace WindowArrangement
