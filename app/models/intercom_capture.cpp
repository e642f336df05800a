/*
 * Reads one unanswered-call picture from an answer object; id and label fall back to empty text,
 * while time and picture stay none when missing.
 */
#include "models/intercom_capture.h"

#include "models/answer_reading.h"

namespace tamsorel {

using namespace Qt::Literals::StringLiterals;

IntercomCapture IntercomCapture::fromJson(const QJsonObject &json)
{
    using namespace answer;
    IntercomCapture capture;
    capture.m_id = text(json, "id"_L1).value_or(QString());
    capture.m_deviceLabel = text(json, "deviceLabel"_L1).value_or(QString());
    capture.m_capturedAt = isoTime(json, "capturedAt"_L1);
    capture.m_imageDataUrl = text(json, "imageDataUrl"_L1);
    return capture;
}

} // namespace tamsorel
