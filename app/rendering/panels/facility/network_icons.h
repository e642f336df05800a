#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

namespace tamsorel {

// The kinds of device picture the network monitor draws.
enum class NetworkIcon {
    Globe,
    Router,
    Hub,
    Wifi,
    VideoCamera,
    VideoCollection,
    Printer,
    Desktop,
    Laptop,
    Smartphone,
    Television,
    ServerRack,
    Storage,
    Doorbell,
    LightningBolt,
    Tablet,
    Devices,
};

// The picture of a device type ("router", "camera", ...); generic devices
// for anything else.
NetworkIcon networkNodeIcon(const QString &type);

// Draws the picture as a line drawing filling `box`.
void paintNetworkIcon(QPainter &painter, const QRectF &box, NetworkIcon icon, const QColor &color);

} // namespace tamsorel
