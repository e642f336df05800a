#pragma once

#include "services/call_manager.h"

namespace tamsorel {

// The call manager of a build without the intercom's SIP and ring services:
// it never has a call, its ring service stays unset and it reports intercom
// as unavailable, so the header shows the crossed-out phone instead of
// promising calls that cannot ring. What the dashboard hands it is kept, and
// the remote ring mute is honoured.
class IdleCallManager final : public CallManager {
    Q_OBJECT
public:
    explicit IdleCallManager(QObject *parent = nullptr);

    std::optional<IntercomCall> call() const override { return std::nullopt; }
    bool answering() const override { return false; }
    std::optional<bool> ringServiceOnline() const override { return std::nullopt; }
    bool availableInThisMode() const override { return false; }
    QString localSipStatusMessage() const override { return QStringLiteral("Not started"); }
    bool ringMuted() const override { return m_ringMuted; }
    void setRingMuted(bool muted) override;

    void setIntercomDevices(const QList<IntercomDeviceConfig> &devices) override { m_devices = devices; }
    void setDefaultRingtone(bool enabled, const QString &ringtoneId) override;
    void setOnRingNavigate(RingNavigateCallback callback) override { m_onRingNavigate = std::move(callback); }

    void startRingPolling() override {}
    QCoro::Task<> answer() override;
    QCoro::Task<> hangup() override;
    void dispose() override { m_onRingNavigate = nullptr; }

    QList<IntercomDeviceConfig> intercomDevices() const { return m_devices; }
    bool defaultRingtoneEnabled() const { return m_defaultRingtoneEnabled; }
    QString defaultRingtoneId() const { return m_defaultRingtoneId; }

private:
    bool m_ringMuted = false;
    QList<IntercomDeviceConfig> m_devices;
    bool m_defaultRingtoneEnabled = true;
    QString m_defaultRingtoneId = QStringLiteral("classic-bell");
    RingNavigateCallback m_onRingNavigate;
};

} // namespace tamsorel
