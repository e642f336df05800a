#pragma once

#include <functional>

class QWidget;

namespace tamsorel {

// Calls `done` once, right after `widget` has been painted for the first
// time and the frame handed to the window system; then forgets the widget.
void onFirstPaint(QWidget *widget, std::function<void()> done);

} // namespace tamsorel
