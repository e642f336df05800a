#pragma once

#include "services/intercom/call_manager.h"
#include "services/intercom/local_sip_client.h"
#include "services/intercom/reported_calls.h"
#include "services/intercom/ringtone_choice.h"
#include "services/platform/audio_player.h"

#include <QPointer>
#include <QTimer>

#include <chrono>
#include <memory>

namespace tamsorel {

class ChannelRegistry;
class GatewayClient;
class LocalCallAudio;
class LocalCallAudioPipeline;
class RingSound;

// Where calls come from, fixed when the manager is made: the panel's own
// SIP extension (local), the gateway's ring endpoint (cloud), or the demo
// gateway's ring endpoint with nothing to talk through (demo).
enum class CallMode { Local, Cloud, Demo };

CallMode callModeFor(const GatewayClient &client);

struct GatewayCallManagerOptions {
    LocalSipOptions sip;
    std::chrono::milliseconds pollInterval = std::chrono::seconds(3);
    // An answered call whose microphone sends nothing for this long has no
    // microphone: the user is told why the caller hears nothing. A working
    // device delivers its first frame within a fraction of this.
    std::chrono::milliseconds microphoneGrace = std::chrono::seconds(3);
    // Null: no ring sound at all.
    AudioPlayerFactory createRingPlayer;
    // The host's call audio; null: the registry the host handed to the app.
    ChannelRegistry *channels = nullptr;
};

// The call manager of a signed-in panel, in the mode of its gateway client.
// Local calls ring, are answered and hung up over the panel's SIP extension
// with audio over RTP, and are reported to the gateway; cloud and demo
// calls are polled from the gateway's ring endpoint.
class GatewayCallManager final : public CallManager {
    Q_OBJECT
public:
    static inline const QString kCloudMediaUnavailable = QStringLiteral("Cloud media is not available in this build.");
    static inline const QString kDemoCallWithoutAudio =
        QStringLiteral("Demo call answered: the demo has no door station, so there is no audio.");
    static inline const QString kNoSoundDevice =
        QStringLiteral("Call connected without sound: this panel has no sound device for calls.");
    static inline const QString kNoMicrophone =
        QStringLiteral("Call connected, but no microphone is working: the caller cannot hear you.");
    static inline const QString kNoCallAudio =
        QStringLiteral("Call connected without sound: the door station offered no audio this panel can use.");

    GatewayCallManager(GatewayClient &client, CallMode mode, GatewayCallManagerOptions options = {},
                       QObject *parent = nullptr);
    ~GatewayCallManager() override;

    std::optional<IntercomCall> call() const override { return m_call; }
    bool answering() const override { return m_answering; }
    std::optional<bool> ringServiceOnline() const override { return m_ringServiceOnline; }
    bool availableInThisMode() const override;
    QString localSipStatusMessage() const override;
    bool ringMuted() const override { return m_ringMuted; }
    void setRingMuted(bool muted) override;

    void setIntercomDevices(const QList<IntercomDeviceConfig> &devices) override { m_devices = devices; }
    void setDefaultRingtone(bool enabled, const QString &ringtoneId) override;
    void setOnRingNavigate(RingNavigateCallback callback) override { m_onRingNavigate = std::move(callback); }

    void startRingPolling() override;
    QCoro::Task<> answer() override;
    QCoro::Task<> hangup() override;
    // Ends a call in progress, closes the call's sockets and audio and lets
    // the SIP extension go with an un-REGISTER (bounded by the SIP client's
    // stop grace); the client deletes itself once its socket is closed.
    void dispose() override;

    CallMode mode() const { return m_mode; }
    LocalSipClient *localSip() const { return m_sip; }
    bool isRingSounding() const;
    bool isCallAudioRunning() const;

private:
    // Local mode.
    QCoro::Task<> startLocalSip();
    void onLocalSipChanged();
    void endLocalCall();
    QCoro::Task<> startCallAudio();
    void stopCallAudio();
    void checkMicrophone();
    QCoro::Task<> answerLocal();
    void hangupLocal();

    // Cloud and demo modes.
    QCoro::Task<> pollRing();
    void setRingServiceOnline(std::optional<bool> online);
    QCoro::Task<> answerCloud();
    void hangupCloud();

    void setCall(std::optional<IntercomCall> call);
    void setAnswering(bool answering);
    void updateRingSound();
    void maybeNavigateOnRing();
    void reportCallLifecycle(const IntercomCall &call);
    void reportNoAnswer(const IntercomCall &call, ReportedCall &flags);
    void report(const IntercomCall &call, const QString &dialStatus, bool missed);

    GatewayClient &m_client;
    CallMode m_mode;
    GatewayCallManagerOptions m_options;
    std::optional<IntercomCall> m_call;
    bool m_answering = false;
    std::optional<bool> m_ringServiceOnline;
    QList<IntercomDeviceConfig> m_devices;
    RingtoneDefaults m_ringtoneDefaults;
    RingNavigateCallback m_onRingNavigate;
    std::optional<QString> m_lastNavigatedCallId;
    ReportedCalls m_reported;
    QTimer m_pollTimer;
    QPointer<LocalSipClient> m_sip;
    std::unique_ptr<LocalCallAudio> m_ownAudio;
    std::unique_ptr<LocalCallAudioPipeline> m_pipeline;
    // The call whose sound the user was already told about.
    QString m_soundCheckedCallId;
    QTimer m_microphoneTimer;
    std::unique_ptr<RingSound> m_ringSound;
    bool m_ringMuted = false;
    bool m_disposed = false;
};

} // namespace tamsorel
