#pragma once

#include "cloud_region_race.h"
#include "cloud_relays.h"
#include "gateway_timings.h"
#include "services/platform/clock.h"
#include "services/platform/network_connectivity.h"
#include "services/platform/preference_store.h"
#include "services/platform/secret_store.h"

#include <memory>

namespace tamsorel {

// What a gateway client depends on, handed to it at construction. The
// application uses `standard()`; tests build their own with fakes.
struct GatewayContext {
    std::shared_ptr<PreferenceStore> preferences;
    std::shared_ptr<SecretStore> secrets;
    std::shared_ptr<NetworkConnectivity> connectivity;
    std::shared_ptr<CloudRegionRace> regionRace;
    CloudRelays relays;
    GatewayTimings timings;
    std::shared_ptr<const Clock> clock;

    // QSettings, the platform keychain, QNetworkInformation, the shared
    // region race over the configured relays. Built once per process.
    static const GatewayContext &standard();
};

} // namespace tamsorel
