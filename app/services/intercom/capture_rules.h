#pragma once

#include "models/intercom_capture.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace tamsorel {

// The bytes of a "data:<type>;base64,<text>" URL: the Base64 text after the
// first comma. None when there is no URL, no comma, or the text is not valid
// Base64.
std::optional<QByteArray> decodeDataUrl(const std::optional<QString> &url);

// "12:05 AM", "1:07 PM": the capture's local time on a 12-hour clock, as the
// thumbnails label it.
QString captureTimeLabel(const QDateTime &capturedAt);

// "07/05/2024 1:07 PM": day, month and year before the thumbnail's time, for
// the preview.
QString captureFullDate(const QDateTime &capturedAt);

// Whether two capture lists show the same captures in the same order; only
// then can the strip keep what it shows.
bool sameCaptureList(const QList<IntercomCapture> &shown, const QList<IntercomCapture> &fetched);

} // namespace tamsorel
