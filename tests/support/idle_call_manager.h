#pragma once

#include "services/intercom/call_manager.h"

namespace tamsorel {

// A call manager that never has a call and reports the intercom as not
// available, for screens tested without any intercom; the remote ring mute
// is still kept.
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

    void setIntercomDevices(const QList<IntercomDeviceConfig> &) override {}
    void setDefaultRingtone(bool, const QString &) override {}
    void setOnRingNavigate(RingNavigateCallback) override {}

    void startRingPolling() override {}
    QCoro::Task<> answer() override;
    QCoro::Task<> hangup() override;
    void dispose() override {}

private:
    bool m_ringMuted = false;
};

} // namespace tamsorel
