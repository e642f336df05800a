#pragma once

#include <QCoro/QCoroTask>

#include <QPointer>

namespace tamsorel {

class ChannelRegistry;

// Ambient-light dimming of a wall panel's display. No backend is present in
// this build, so the service reports itself unavailable and restoring the
// saved setting does nothing.
class DisplayLight {
public:
    // The panel's display light, on the host's channels.
    static DisplayLight &instance();

    // The backend speaks to the host's display light plug-in over `channels`.
    explicit DisplayLight(ChannelRegistry &channels);

    bool isAvailable() const { return false; }

    // Re-applies the saved automatic-dimming choice; never raises.
    QCoro::Task<> applySaved();

private:
    QPointer<ChannelRegistry> m_channels;
};

} // namespace tamsorel
