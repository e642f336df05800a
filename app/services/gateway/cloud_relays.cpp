/*
 * Builds the relay set once from build-time macros. Empty pieces of the comma list are dropped, so
 * "a,,b," gives two regions.
 */
#include "cloud_relays.h"

namespace tamsorel {

const CloudRelays &CloudRelays::configured()
{
    static const CloudRelays relays{
        QStringLiteral(TAMSOREL_GLOBAL_CLOUD_URL),
        QString::fromUtf8(TAMSOREL_CLOUD_REGION_URLS).split(QLatin1Char(','), Qt::SkipEmptyParts),
        QStringLiteral(TAMSOREL_RETIRED_CLOUD_URL),
    };
    return relays;
}

} // namespace tamsorel
