#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace tamsorel {

// A picture the gateway took of a caller whose intercom call nobody answered.
class IntercomCapture {
public:
    // Raises AnswerFormatError when a text key holds another JSON type; a
    // capture time that is not ISO-8601 text is none rather than an error, so
    // the picture is still shown.
    static IntercomCapture fromJson(const QJsonObject &json);

    QString id() const { return m_id; }
    QString deviceLabel() const { return m_deviceLabel; }
    const std::optional<QDateTime> &capturedAt() const { return m_capturedAt; } // local time
    // The picture as a "data:image/jpeg;base64,..." URL.
    const std::optional<QString> &imageDataUrl() const { return m_imageDataUrl; }

    bool operator==(const IntercomCapture &other) const = default;

private:
    QString m_id;
    QString m_deviceLabel;
    std::optional<QDateTime> m_capturedAt;
    std::optional<QString> m_imageDataUrl;
};

} // namespace tamsorel
