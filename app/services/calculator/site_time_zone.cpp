/*
 * Works out which UTC offset a site's clock uses. gpsTimezone checks coordinates against a short
 * ordered list of latitude/longitude boxes. forSite prefers that box's zone name over the
 * configured text. fromText then classifies the chosen text once, as a fixed offset, a zone
 * database entry or the device's own zone. offsetHours and zone() answer from that stored kind,
 * and for the Device kind the caller passes in the device zone.
 */
#include "site_time_zone.h"

#include "models/sun_times_config.h"

#include <QRegularExpression>

#include <array>
#include <cmath>

namespace tamsorel {
namespace {

// Bounds are in degrees, north and east positive, and inclusive on all four sides.
struct ZoneBox {
    const char *zone;
    double latitudeFrom;
    double latitudeTo;
    double longitudeFrom;
    double longitudeTo;
};

// Tried in order: the first box that holds the point wins.
constexpr std::array<ZoneBox, 10> kZoneBoxes{{
    {"Asia/Kathmandu", 27.0, 30.3, 81.0, 88.0},
    {"Asia/Colombo", 5.8, 9.9, 79.4, 82.0},
    {"Asia/Kolkata", 7.9, 24.0, 68.0, 88.5},
    {"Asia/Kolkata", 24.0, 35.0, 75.0, 88.0},
    {"Asia/Dhaka", 20.6, 26.6, 88.6, 92.7},
    {"Asia/Karachi", 23.6, 30.0, 61.0, 71.0},
    {"Asia/Karachi", 30.0, 37.0, 61.0, 74.4},
    {"Asia/Dubai", 16.5, 26.3, 51.65, 60.0},
    {"Asia/Riyadh", 12.0, 29.5, 34.5, 51.65},
    {"Asia/Riyadh", 28.5, 30.1, 46.5, 48.5},
}};

// No zone on Earth is further than this from UTC; a larger figure is a typo
// and must not move the clock by days.
constexpr double kMaxOffsetHours = 18;

// Rejects NaN, infinities and anything beyond 18 hours either way, such as 25.
std::optional<double> plausibleOffset(double hours)
{
    if (!std::isfinite(hours) || std::abs(hours) > kMaxOffsetHours)
        return std::nullopt;
    return hours;
}

std::optional<double> signedOffset(const QString &text)
{
    // Accepts an optional UTC or GMT prefix, a required sign, one or two hour digits and optional
    // two minute digits with or without a colon. "UTC+05:30" gives 5.5, "+0545" gives 5.75 and
    // "GMT-3" gives -3.
    static const QRegularExpression pattern(QStringLiteral(R"(^(?:UTC|GMT)?\s*([+-])\s*(\d{1,2})(?::?(\d{2}))?$)"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // The sign applies to hours and minutes together, so "-03:30" is -3.5, not -2.5.
    const double sign = match.captured(1) == QLatin1String("-") ? -1 : 1;
    const double hours = match.captured(2).toInt();
    const double minutes = match.hasCaptured(3) ? match.captured(3).toInt() : 0;
    return plausibleOffset(sign * (hours + minutes / 60.0));
}

bool namesIanaZone(const QString &text)
{
    // Checks only the shape of an area/location name. Whether the zone exists is decided by
    // QTimeZone in fromText.
    static const QRegularExpression pattern(QStringLiteral(R"(^[A-Za-z_]+(?:/[A-Za-z0-9_+-]+)+$)"));
    return text.compare(QLatin1String("UTC"), Qt::CaseInsensitive) == 0
        || text.compare(QLatin1String("GMT"), Qt::CaseInsensitive) == 0 || pattern.match(text).hasMatch();
}

} // namespace

std::optional<QString> gpsTimezone(double latitude, double longitude)
{
    // Example: (27.7, 85.3) lies in both the Kathmandu box and the second Kolkata box. Kathmandu
    // is listed first and wins.
    for (const ZoneBox &box : kZoneBoxes) {
        if (latitude >= box.latitudeFrom && latitude <= box.latitudeTo && longitude >= box.longitudeFrom
            && longitude <= box.longitudeTo)
            return QString::fromLatin1(box.zone);
    }
    return std::nullopt;
}

SiteTimeZone SiteTimeZone::fromText(const std::optional<QString> &text)
{
    SiteTimeZone zone;
    const QString trimmed = text ? text->trimmed() : QString();
    if (trimmed.isEmpty())
        return zone;
    // The order of the rules matters: a signed offset is tried first, then zone names, then the
    // Dubai text, and a bare number last.
    if (const auto hours = signedOffset(trimmed)) {
        zone.m_kind = Kind::Fixed;
        zone.m_fixedHours = *hours;
        return zone;
    }
    if (namesIanaZone(trimmed)) {
        // "UTC" and "GMT" in any case are zones the database knows in upper case.
        const QString id = trimmed.contains(QLatin1Char('/')) ? trimmed : trimmed.toUpper();
        QTimeZone iana(id.toLatin1());
        if (iana.isValid()) {
            zone.m_kind = Kind::Iana;
            zone.m_zone = iana;
            return zone;
        }
    }
    // Also reached when an area/location name is unknown to the zone database. Such a name
    // containing dubai still becomes fixed +4.
    if (trimmed.toLower().contains(QLatin1String("dubai"))) {
        zone.m_kind = Kind::Fixed;
        zone.m_fixedHours = 4;
        return zone;
    }
    bool isNumber = false;
    const double hours = trimmed.toDouble(&isNumber);
    // A bare number such as "5.5" becomes a fixed offset. Text that is not a number, or is out of
    // range, leaves the Device kind.
    if (isNumber && plausibleOffset(hours)) {
        zone.m_kind = Kind::Fixed;
        zone.m_fixedHours = hours;
    }
    return zone;
}

SiteTimeZone SiteTimeZone::forSite(const SunTimesConfig &config)
{
    if (config.latitude() && config.longitude()) {
        // The box's zone name goes through fromText like any other text. If the database lacks it,
        // fromText's later rules decide, and the configured text is never consulted.
        if (auto zone = gpsTimezone(*config.latitude(), *config.longitude()))
            return fromText(zone);
    }
    return fromText(config.timezone());
}

double SiteTimeZone::offsetHours(const QDateTime &instant, const QTimeZone &deviceZone) const
{
    switch (m_kind) {
    case Kind::Fixed:
        return m_fixedHours;
    case Kind::Iana:
        // A database zone gives the offset in force at that instant, so daylight saving is
        // followed. Example: 19800 seconds gives 5.5 hours.
        return m_zone.offsetFromUtc(instant) / 3600.0;
    case Kind::Device:
        break;
    }
    return deviceZone.offsetFromUtc(instant) / 3600.0;
}

std::optional<QTimeZone> SiteTimeZone::zone() const
{
    switch (m_kind) {
    case Kind::Fixed:
        // A fixed offset becomes a UTC-offset zone in whole seconds: 5.75 hours gives 20700.
        return QTimeZone(int(std::lround(m_fixedHours * 3600)));
    case Kind::Iana:
        return m_zone;
    case Kind::Device:
        break;
    }
    return std::nullopt;
}

} // namespace tamsorel
