#pragma once

#include "models/intercom_device_config.h"

#include <QList>
#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace tamsorel {

enum class IntercomCallStatus { Ringing, Answered, Ended, Missed };

// One intercom call as the panel sees it; copies change the status.
struct IntercomCall {
    QString callId;
    IntercomCallStatus status = IntercomCallStatus::Ringing;
    QString ringGroupNumber;
    QString label = QStringLiteral("Intercom");
    QString deviceId;
    QString caller;

    IntercomCall copyWith(IntercomCallStatus newStatus) const
    {
        IntercomCall copy = *this;
        copy.status = newStatus;
        return copy;
    }
    bool operator==(const IntercomCall &) const = default;
};

// Asked when a call starts ringing: (function id, page id) → whether the
// dashboard moved to that page.
using RingNavigateCallback = std::function<bool(const QString &functionId, const QString &pageId)>;

// The one place that knows the current intercom call while a user is signed
// in. The dashboard configures it from the project and registers its ring
// navigation; the header, the intercom object and the settings read it.
// `changed` fires on every change of what the getters answer.
class CallManager : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual std::optional<IntercomCall> call() const = 0;
    virtual bool answering() const = 0;
    // Unset while the ring service is disabled or stopped.
    virtual std::optional<bool> ringServiceOnline() const = 0;
    virtual bool availableInThisMode() const = 0;
    virtual QString localSipStatusMessage() const = 0;
    virtual bool ringMuted() const = 0;
    // Only ever set to true; it also silences a ring in progress.
    virtual void setRingMuted(bool muted) = 0;

    virtual void setIntercomDevices(const QList<IntercomDeviceConfig> &devices) = 0;
    virtual void setDefaultRingtone(bool enabled, const QString &ringtoneId) = 0;
    virtual void setOnRingNavigate(RingNavigateCallback callback) = 0;

    virtual void startRingPolling() = 0;
    virtual QCoro::Task<> answer() = 0;
    virtual QCoro::Task<> hangup() = 0;
    virtual void dispose() = 0;

    bool isRinging() const { return call() && call()->status == IntercomCallStatus::Ringing; }
    bool isInCall() const
    {
        return call() && (call()->status == IntercomCallStatus::Ringing || call()->status == IntercomCallStatus::Answered);
    }

Q_SIGNALS:
    void changed();
    // Something the user should read now, e.g. why an answered call has no
    // sound; the dashboard shows it as its transient message.
    void userMessage(const QString &text);
};

} // namespace tamsorel
