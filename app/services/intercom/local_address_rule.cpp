/*
 * Chooses the address the panel names to a SIP registrar, and lists the machine's usable interface
 * addresses as the candidates for that choice. Candidates are tried in the order given, so each
 * "first" in the fallbacks is the first as the platform lists interfaces and their entries.
 */
#include "services/intercom/local_address_rule.h"

#include <QNetworkInterface>
#include <QRegularExpression>
#include <QStringList>

namespace tamsorel::sip {

QString chooseLocalAddress(const QString &registrarAddress, const QList<InterfaceAddress> &addresses)
{
    const QStringList parts = registrarAddress.split(QLatin1Char('.'));
    if (parts.size() == 4) {
        const QString prefix = parts.mid(0, 3).join(QLatin1Char('.')) + QLatin1Char('.');
        for (const InterfaceAddress &candidate : addresses) {
            if (candidate.address.startsWith(prefix))
                return candidate.address;
        }
    }
    // Interface names beginning with pdp_ip, rmnet, ccmni, ppp or wwan, in any letter case, count
    // as cellular or point-to-point links and are passed over here.
    static const QRegularExpression cellular(QStringLiteral("^(pdp_ip|rmnet|ccmni|ppp|wwan)"),
                                             QRegularExpression::CaseInsensitiveOption);
    for (const InterfaceAddress &candidate : addresses) {
        if (!cellular.match(candidate.interfaceName).hasMatch())
            return candidate.address;
    }
    // Reached only when every candidate is such a link, or there are none; an empty list gives
    // loopback.
    return addresses.isEmpty() ? QStringLiteral("127.0.0.1") : addresses.first().address;
}

QList<InterfaceAddress> systemInterfaceAddresses()
{
    QList<InterfaceAddress> result;
    for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces()) {
        if (interface.flags().testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry &entry : interface.addressEntries()) {
            const QHostAddress ip = entry.ip();
            // Link-local entries are dropped whether IPv4 or IPv6; other IPv6 entries stay in the
            // list.
            if (ip.isLoopback() || ip.isLinkLocal())
                continue;
            result.append({ip.toString(), interface.name()});
        }
    }
    return result;
}

} // namespace tamsorel::sip
