#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace tamsorel {

struct ConnectionSettings;

enum class CameraState { Connecting, Connected, Reconnecting, Unavailable };

// "Connecting", "Connected", ...: the label under a camera without a picture.
QString cameraStateText(CameraState state);

// The path the gateway's media service publishes the camera under: the id
// (or the label when there is no id) folded to a-z, 0-9, "_" and "-".
QString cameraMediaPath(const QString &id, const QString &label);

// The camera's RTSP URL on the local gateway; none outside local mode or
// without a host in the local address.
std::optional<QString> cameraRtspUrl(const ConnectionSettings &settings, const QString &mediaPath);

// Seek and hardware-decoder complaints that do not stop playback.
bool isBenignPlayerError(const QString &message);

// Only a JPEG start makes bytes a poster worth decoding.
bool isJpegPoster(const QByteArray &bytes);

// Seconds before the next connect after `attempts` failures in a row:
// 1, 2, 3 ... 10, 10 ...
int cameraRetryDelaySeconds(int attempts);

// The detail lines a camera view shows.
namespace camera_text {
QString openingLocal();
QString openingCloud();
QString noLocalAddress();
QString cloudNotSupported();
QString buffering();
QString retryingIn(int seconds);
} // namespace camera_text

} // namespace tamsorel
