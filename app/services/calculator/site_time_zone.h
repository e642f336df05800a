#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <optional>

namespace tamsorel {

class SunTimesConfig;

// The zone of a few regions whose panels are often set up with a wrong zone
// text; their coordinates decide.
std::optional<QString> gpsTimezone(double latitude, double longitude);

// How a zone text gives the site's UTC offset. The text is read once (an
// IANA zone is looked up once), the offset is then taken at each instant.
class SiteTimeZone {
public:
    enum class Kind { Device, Fixed, Iana };

    // Reads a zone text: an offset such as "+4", "UTC+05:30", "GMT-3" or
    // "+0545"; "UTC", "GMT" or an IANA name; a text naming Dubai; a number of
    // hours. Anything else (and no text) means the device's own offset.
    static SiteTimeZone fromText(const std::optional<QString> &text);
    // The site's zone: the coordinates' zone where they lie in a known box,
    // else the configured text.
    static SiteTimeZone forSite(const SunTimesConfig &config);

    Kind kind() const { return m_kind; }
    // Hours east of UTC at the instant; the device zone serves the texts
    // that name no zone.
    double offsetHours(const QDateTime &instant, const QTimeZone &deviceZone) const;
    // The zone the text names, as a panel at the site would have its clock
    // set; none when the text names no zone.
    std::optional<QTimeZone> zone() const;

private:
    Kind m_kind = Kind::Device;
    double m_fixedHours = 0;
    QTimeZone m_zone;
};

} // namespace tamsorel
