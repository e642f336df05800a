#pragma once

#include <QCoro/QCoroTask>

namespace tamsorel {

// The coloured LED in a wall panel's bezel. This build carries no LED
// backend yet, so the service reports itself unavailable and restoring the
// saved state does nothing; the settings screen hides its control.
class BezelLed {
public:
    static BezelLed &instance();

    bool isAvailable() const { return false; }

    // Re-applies the state the user saved; never raises.
    QCoro::Task<> applySaved();

private:
    BezelLed() = default;
};

} // namespace tamsorel
