/*
 * Decides from plain state flags and stacking order whether one child window can be seen.
 */
#include "shell/WindowVisibility.h"

namespace WindowVisibility {

bool canBeSeen(const Frame& frame, const QList<Child>& stack, qsizetype index) {
    if (!frame.shown || frame.minimized || index < 0 || index >= stack.size())
        return false;
    const Child& self = stack.at(index);
    if (!self.shown || self.minimized)
        return false;
    for (qsizetype above = index + 1; above < stack.size(); ++above) {
        const Child& other = stack.at(above);
        // A window can be flagged maximised while minimised or hidden, and then it covers nothing.
        if (other.shown && !other.minimized && other.maximized)
            return false;
    }
    return true;
}

} // namespace WindowVisibility
