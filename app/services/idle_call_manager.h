#pragma once

#include "services/call_manager.h"

#include <QPointer>

namespace tamsorel {

class GatewayClient;

// A call manager for a build without the intercom's SIP and ring services:
// it never has a call and its ring service stays unset. Whether intercom is
// available in this mode is still answered truly, so the header and the
// settings say the right thing about the signed-in user.
class IdleCallManager final : public CallManager {
    Q_OBJECT
public:
    // `cloudMode`: the connection mode of the client it serves;
    // `userHasSipCredentials`: the signed-in user has an extension and password.
    IdleCallManager(bool cloudMode, bool userHasSipCredentials, QObject *parent = nullptr);
    // Follows the client's signed-in user, which a dashboard refreshes after
    // every project apply.
    explicit IdleCallManager(const GatewayClient &client, QObject *parent = nullptr);

    std::optional<IntercomCall> call() const override { return std::nullopt; }
    bool answering() const override { return false; }
    std::optional<bool> ringServiceOnline() const override { return std::nullopt; }
    bool availableInThisMode() const override;
    QString localSipStatusMessage() const override { return QStringLiteral("Not started"); }
    bool ringMuted() const override { return m_ringMuted; }
    void setRingMuted(bool muted) override;

    void setIntercomDevices(const QList<IntercomDeviceConfig> &devices) override { m_devices = devices; }
    void setDefaultRingtone(bool enabled, const QString &ringtoneId) override;
    void setOnRingNavigate(RingNavigateCallback callback) override { m_onRingNavigate = std::move(callback); }
    void setUserHasSipCredentials(bool has);

    void startRingPolling() override {}
    QCoro::Task<> answer() override;
    QCoro::Task<> hangup() override;
    void dispose() override { m_onRingNavigate = nullptr; }

    QList<IntercomDeviceConfig> intercomDevices() const { return m_devices; }
    bool defaultRingtoneEnabled() const { return m_defaultRingtoneEnabled; }
    QString defaultRingtoneId() const { return m_defaultRingtoneId; }

private:
    bool m_cloudMode;
    bool m_userHasSipCredentials;
    QPointer<const GatewayClient> m_client;
    bool m_ringMuted = false;
    QList<IntercomDeviceConfig> m_devices;
    bool m_defaultRingtoneEnabled = true;
    QString m_defaultRingtoneId = QStringLiteral("classic-bell");
    RingNavigateCallback m_onRingNavigate;
};

} // namespace tamsorel
