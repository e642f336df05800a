#pragma once

#include <QString>

namespace tamsorel {

// Milliseconds from the start of this process (not of the event loop or of
// the library's loading): the figure a resident waits through after a power
// cut. Steps of the kernel's clock tick (10 ms) on Linux; elsewhere counted
// from the first call.
qint64 millisecondsSinceProcessStart();

// Marks a step of start-up. With TAMSOREL_STARTUP_TRACE=1 every step is
// logged as "start-up: <step> after N ms"; without it nothing is logged and a
// step costs a comparison.
void markStartupStep(const char *step);

// Logs "first dashboard frame after N ms" the first time it is called and
// does nothing afterwards, so a panel's log shows its start-up time once.
void markFirstDashboardFrame();

} // namespace tamsorel
