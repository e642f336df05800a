#pragma once

#include <QList>
#include <QString>

namespace tamsorel::sip {

// One address of a network interface, as the platform lists them.
struct InterfaceAddress {
    QString address;
    QString interfaceName;
};

// The address the panel names in Via, Contact and SDP for a registrar at
// `registrarAddress`: one on the registrar's /24 if there is one, else the
// first that is not a cellular or point-to-point link, else the first, else
// loopback.
QString chooseLocalAddress(const QString &registrarAddress, const QList<InterfaceAddress> &addresses);

// The machine's interface addresses without loopback and link-local ones.
QList<InterfaceAddress> systemInterfaceAddresses();

} // namespace tamsorel::sip
