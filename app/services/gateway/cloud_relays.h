#pragma once

#include <QString>
#include <QStringList>

namespace tamsorel {

// The maker's cloud relays. Their addresses are deployment configuration
// (set when the application is built); tests point them at local fakes.
struct CloudRelays {
    QString global;
    // Exactly three, in this order: Europe, Middle East, India.
    QStringList regions;
    // An older cloud address that stored settings may still name.
    QString retired;

    QString defaultCloudBaseUrl() const { return regions.value(0); }
    bool isKnown(const QString &url) const { return url == global || regions.contains(url); }

    static const CloudRelays &configured();
};

} // namespace tamsorel
