/*
 * Maps Qt's network information onto this app's connection types, loading a backend on first use.
 */
#include "network_connectivity.h"

#include <QNetworkInformation>

#include <stdexcept>

namespace tamsorel {

namespace {
QNetworkInformation *loadedInformation()
{
    // The default backend is tried only when no instance exists, and glib only when the default
    // fails; glib's result is not checked here because instance() below reports whether any
    // backend loaded.
    if (!QNetworkInformation::instance() && !QNetworkInformation::loadDefaultBackend())
        QNetworkInformation::loadBackendByName(u"glib");
    return QNetworkInformation::instance();
}
} // namespace

QCoro::Task<QList<ConnectionType>> SystemNetworkConnectivity::currentTypes()
{
    QNetworkInformation *information = loadedInformation();
    if (!information)
        throw std::runtime_error("no network information backend");
    // Disconnected is checked before the medium, so a lost link reads as None even while a medium
    // is still reported.
    if (information->reachability() == QNetworkInformation::Reachability::Disconnected)
        co_return QList<ConnectionType>{ConnectionType::None};
    switch (information->transportMedium()) {
    case QNetworkInformation::TransportMedium::Cellular:
        co_return QList<ConnectionType>{ConnectionType::Mobile};
    case QNetworkInformation::TransportMedium::WiFi:
        co_return QList<ConnectionType>{ConnectionType::Wifi};
    case QNetworkInformation::TransportMedium::Ethernet:
        co_return QList<ConnectionType>{ConnectionType::Ethernet};
    // Bluetooth and Unknown fall through to Other after the switch; this method never answers Vpn.
    case QNetworkInformation::TransportMedium::Bluetooth:
    case QNetworkInformation::TransportMedium::Unknown:
        break;
    }
    co_return QList<ConnectionType>{ConnectionType::Other};
}

} // namespace tamsorel
