#pragma once

class QWidget;

namespace tamsorel {

// Matches the window's title bar to the system's light or dark app mode and
// follows changes to it. Only Windows draws a title bar we can theme; on
// other systems this does nothing.
void followSystemTitleBarTheme(QWidget &window);

} // namespace tamsorel
