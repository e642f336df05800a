#pragma once

#include <QVariant>
#include <QWidget>

namespace tamsorel {

// A part that scrolls sideways under the finger marks itself with this
// property: a drag that starts on it is its own, not a swipe to the next page.
inline constexpr char kOwnsHorizontalDragProperty[] = "tamsorelOwnsHorizontalDrag";

// Whether `widget`, or an ancestor of it below `top`, owns horizontal drags.
inline bool ownsHorizontalDrag(const QWidget *widget, const QWidget *top)
{
    for (const QWidget *w = widget; w && w != top; w = w->parentWidget()) {
        if (w->property(kOwnsHorizontalDragProperty).toBool())
            return true;
    }
    return false;
}

} // namespace tamsorel
