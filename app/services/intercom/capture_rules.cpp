/*
 * Turns a capture's data URL into bytes, formats capture times for the thumbnails and the preview,
 * and compares capture lists by id.
 */
#include "services/intercom/capture_rules.h"

#include <algorithm>

namespace tamsorel {

std::optional<QByteArray> decodeDataUrl(const std::optional<QString> &url)
{
    if (!url)
        return std::nullopt;
    // Only the first comma counts; the type before it is not checked.
    const qsizetype comma = url->indexOf(QLatin1Char(','));
    if (comma < 0)
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(url->mid(comma + 1).toLatin1(),
        QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return decoded.decoded;
}

QString captureTimeLabel(const QDateTime &capturedAt)
{
    const QTime time = capturedAt.toLocalTime().time();
    // Hours 0 and 12 both read 12: 00:05 is "12:05 AM", 12:30 is "12:30 PM", 13:07 is "1:07 PM".
    const int hour = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return QStringLiteral("%1:%2 %3")
        .arg(hour)
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

QString captureFullDate(const QDateTime &capturedAt)
{
    const QDate date = capturedAt.toLocalTime().date();
    return QStringLiteral("%1/%2/%3 %4")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.year())
        .arg(captureTimeLabel(capturedAt));
}

bool sameCaptureList(const QList<IntercomCapture> &shown, const QList<IntercomCapture> &fetched)
{
    // Lists of different lengths are never equal, and only ids are compared, so a capture whose
    // other fields changed still counts as the same.
    return std::equal(shown.begin(), shown.end(), fetched.begin(), fetched.end(),
        [](const IntercomCapture &a, const IntercomCapture &b) { return a.id() == b.id(); });
}

} // namespace tamsorel
