/*
 * Holds the small rules the camera view relies on: state names, a camera's media path and RTSP
 * address, which player errors to ignore, a poster check, the retry delay and the English status
 * texts. Each is a standalone function of its inputs, with no state shared between them.
 */
#include "services/camera/camera_rules.h"

#include "services/gateway/connection_settings.h"

#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

namespace tamsorel {

QString cameraStateText(CameraState state)
{
    switch (state) {
    case CameraState::Connecting:
        return QStringLiteral("Connecting");
    case CameraState::Connected:
        return QStringLiteral("Connected");
    case CameraState::Reconnecting:
        return QStringLiteral("Reconnecting");
    case CameraState::Unavailable:
        return QStringLiteral("Unavailable");
    }
    // Reached only for a value outside the enum's cases, which gets an empty text.
    return {};
}

QString cameraMediaPath(const QString &id, const QString &label)
{
    static const QRegularExpression outside(QStringLiteral("[^a-z0-9_-]+"));
    static const QRegularExpression edgeHyphens(QStringLiteral("^-+|-+$"));
    // The id wins over the label when it is not empty. Example: label "Front Door!" lowers to
    // "front door!", each run of other characters becomes "-", giving "front-door-", then
    // "front-door", and the path "tamsorel-front-door". A name with no usable characters becomes
    // "tamsorel-camera".
    QString name = (id.isEmpty() ? label : id).toLower();
    name.replace(outside, QStringLiteral("-"));
    name.remove(edgeHyphens);
    return QStringLiteral("tamsorel-") + (name.isEmpty() ? QStringLiteral("camera") : name);
}

std::optional<QString> cameraRtspUrl(const ConnectionSettings &settings, const QString &mediaPath)
{
    // Only the local connection mode gets a stream address; any other mode gets none.
    if (settings.mode != ConnectionMode::Local)
        return std::nullopt;
    // QUrl gives an IPv6 host without brackets, so they are added below. A base URL with no host
    // gives none.
    const QString host = QUrl(settings.localBaseUrl).host();
    if (host.isEmpty())
        return std::nullopt;
    // An IPv6 literal needs its brackets back inside a URL.
    const QString authority = host.contains(u':') ? u'[' + host + u']' : host;
    // The stream always uses port 8554, whatever port the base URL names.
    return QStringLiteral("rtsp://") + authority + QStringLiteral(":8554/") + mediaPath;
}

bool isBenignPlayerError(const QString &message)
{
    const QString lower = message.toLower();
    // Matches lower-cased substrings, so any message containing one of these words, in any case,
    // counts as harmless.
    for (const char *word : {"seek", "v4l2m2m", "hwdec", "cuda", "avhwdevicecontext"}) {
        if (lower.contains(QLatin1StringView(word)))
            return true;
    }
    return false;
}

bool isJpegPoster(const QByteArray &bytes)
{
    // The size is checked first, so empty and one-byte data are never indexed past their end. The
    // two bytes are the start marker that JPEG data begins with.
    return bytes.size() >= 2 && quint8(bytes[0]) == 0xFF && quint8(bytes[1]) == 0xD8;
}

int cameraRetryDelaySeconds(int attempts)
{
    // Waits one second per attempt, at least 1 and at most 10: 0 attempts gives 1, and 25 gives
    // 10.
    return std::clamp(attempts, 1, 10);
}

namespace camera_text {
QString openingLocal() { return QStringLiteral("Opening RTSP video stream."); }
QString openingCloud() { return QStringLiteral("Opening cloud video stream."); }
QString noLocalAddress() { return QStringLiteral("Local gateway address is not configured."); }
QString cloudNotSupported() { return QStringLiteral("Cloud video is not supported on this panel; use the local network."); }
QString buffering() { return QStringLiteral("Buffering."); }
// Example: 5 gives "Retrying in 5 seconds.", and 1 still reads "1 seconds".
QString retryingIn(int seconds) { return QStringLiteral("Retrying in %1 seconds.").arg(seconds); }
} // namespace camera_text

} // namespace tamsorel
