#pragma once

#include <QList>

// Whether a child window of the frame can be seen, decided from the states
// alone so that every way of hiding a page (minimising it or the frame,
// maximising another window over it) is answered in one place.
namespace WindowVisibility {

struct Frame {
    bool shown = true;
    bool minimized = false;
};

struct Child {
    bool shown = true;
    bool minimized = false;
    bool maximized = false;
};

// `stack` holds the frame's child windows from the bottom to the top, as
// they are drawn; `index` is the one asked about. A maximised window covers
// everything under it: the frame's area shows nothing else.
bool canBeSeen(const Frame& frame, const QList<Child>& stack, qsizetype index);

} // namespace WindowVisibility
