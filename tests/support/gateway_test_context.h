#pragma once

#include "fake_clock.h"
#include "memory_stores.h"

#include "services/gateway/connection_settings.h"
#include "services/gateway/gateway_context.h"

#include <QJsonObject>

namespace tamsorel::testing {

// In-memory stores, a standing clock, Wi-Fi, and no relays unless given.
struct GatewayTestContext {
    std::shared_ptr<MemoryPreferenceStore> preferences = std::make_shared<MemoryPreferenceStore>();
    std::shared_ptr<MemorySecretStore> secrets = std::make_shared<MemorySecretStore>();
    std::shared_ptr<FakeConnectivity> connectivity = std::make_shared<FakeConnectivity>();
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    CloudRelays relays{QStringLiteral("https://global.relay.test"),
                       {QStringLiteral("https://eu.relay.test"), QStringLiteral("https://me.relay.test"),
                        QStringLiteral("https://in.relay.test")},
                       QStringLiteral("https://203.0.113.7")};
    GatewayTimings timings;
    std::shared_ptr<CloudRegionRace> race;

    GatewayTestContext()
    {
        timings.loginTimeout = std::chrono::milliseconds(2000);
        timings.localCandidateLoginTimeout = std::chrono::milliseconds(800);
        timings.sessionCheckTimeout = std::chrono::milliseconds(2000);
        timings.localResumeCheckTimeout = std::chrono::milliseconds(800);
        timings.cloudResumeCheckTimeout = std::chrono::milliseconds(2000);
        timings.connectivityTimeout = std::chrono::milliseconds(200);
    }

    // Points the known relays (and the race) at these URLs.
    void useRelays(const QStringList &urls)
    {
        relays.regions = urls;
        CloudRegionRace::Timing timing;
        timing.probeTimeout = std::chrono::milliseconds(1500);
        // Generous, so a loaded machine still ranks every relay that answers;
        // the grace itself is tested with the race.
        timing.grace = std::chrono::milliseconds(1000);
        race = std::make_shared<CloudRegionRace>(urls, timing, clock);
    }

    GatewayContext context() const
    {
        return GatewayContext{preferences, secrets, connectivity, race, relays, timings, clock};
    }
};

// The stored names of what a session keeps, as the client writes them:
// tests plant and read them directly.
inline const QString kTokenLocal = QStringLiteral("gateway_auth_token_v1_local");
inline const QString kTokenCloud = QStringLiteral("gateway_auth_token_v1_cloud");
inline const QString kSecretLocal = QStringLiteral("gateway_enrollment_secret_v1_local");

inline ConnectionSettings localSettings(const QString &localBaseUrl)
{
    ConnectionSettings settings;
    settings.mode = ConnectionMode::Local;
    settings.localBaseUrl = localBaseUrl;
    settings.cloudBaseUrl = QStringLiteral("https://custom-cloud.test");
    return settings;
}

inline QJsonObject signedIn(const QString &token, const QJsonObject &user = {})
{
    QJsonObject answer{{QStringLiteral("success"), true}, {QStringLiteral("token"), token}};
    if (!user.isEmpty())
        answer.insert(QStringLiteral("user"), user);
    return answer;
}

} // namespace tamsorel::testing
