#pragma once

#include <QList>

#include <QCoro/QCoroTask>

namespace tamsorel {

enum class ConnectionType { None, Mobile, Wifi, Ethernet, Vpn, Other };

// The platform's answer to "how is this device connected right now?".
class NetworkConnectivity {
public:
    virtual ~NetworkConnectivity() = default;
    // The current connection types; raises when the platform cannot tell.
    virtual QCoro::Task<QList<ConnectionType>> currentTypes() = 0;
};

// NetworkConnectivity on QNetworkInformation (the default backend, else
// "glib"). With no backend loaded the answer is unknown, which raises.
class SystemNetworkConnectivity final : public NetworkConnectivity {
public:
    QCoro::Task<QList<ConnectionType>> currentTypes() override;
};

} // namespace tamsorel
