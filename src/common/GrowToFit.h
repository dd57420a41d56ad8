#pragma once

class QWidget;

// Controls are placed in twips for the default font. A larger desktop font
// needs more room: these grow a control until its text shows whole, and
// its window until it holds every control, never shrinking either.
namespace GrowToFit {

// Grows a label, button or text field: height first (a wrapped label to the
// height its text takes at its width), then width. Siblings that lay below
// it move down, and those beside it to the right, by as much as it grew.
void control(QWidget* widget);

// The smallest growth of `window` that still holds every child with
// `margin` pixels to spare; a fixed-size window keeps a fixed size.
void window(QWidget* window, int margin);

} // namespace GrowToFit
