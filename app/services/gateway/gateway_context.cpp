/*
 * Builds the process-wide default dependencies once, as a function-local static, and hands out a
 * reference to that same instance on every call.
 */
#include "gateway_context.h"

#include "services/platform/keychain_secret_store.h"

namespace tamsorel {

const GatewayContext &GatewayContext::standard()
{
    static const GatewayContext context{
        std::make_shared<SettingsPreferenceStore>(),
        std::make_shared<KeychainSecretStore>(),
        std::make_shared<SystemNetworkConnectivity>(),
        CloudRegionRace::shared(),
        CloudRelays::configured(),
        GatewayTimings{},
        Clock::system(),
    };
    return context;
}

} // namespace tamsorel
