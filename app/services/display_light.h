#pragma once

#include <QCoro/QCoroTask>

namespace tamsorel {

// Ambient-light dimming of a wall panel's display. No backend is present in
// this build, so the service reports itself unavailable and restoring the
// saved setting does nothing.
class DisplayLight {
public:
    static DisplayLight &instance();

    bool isAvailable() const { return false; }

    // Re-applies the saved automatic-dimming choice; never raises.
    QCoro::Task<> applySaved();

private:
    DisplayLight() = default;
};

} // namespace tamsorel
