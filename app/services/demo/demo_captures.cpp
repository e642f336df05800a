/*
 * Builds the demo's fixed front-door intercom captures. Each kShots entry pairs a bundled JPEG
 * resource with how long before `takenBefore` it was taken; intercomCaptures subtracts that
 * offset, stamps an ISO UTC time, embeds the picture as a base64 data URL and builds each capture
 * through IntercomCapture::fromJson.
 */
#include "services/demo/demo_captures.h"

#include <QFile>
#include <QJsonObject>

#include <chrono>

namespace tamsorel::demo {

namespace {

using namespace std::chrono_literals;

const QString kDoorId = QStringLiteral("front-door");

struct Shot {
    const char *picture;
    std::chrono::minutes before;
};

// Three callers at the front door: this afternoon, this morning, last night.
constexpr Shot kShots[] = {
    {":/demo/captures/door_3.jpg", 23min},
    {":/demo/captures/door_2.jpg", 5h + 41min},
    {":/demo/captures/door_1.jpg", 19h + 7min},
};

QString dataUrl(const char *resource)
{
    QFile file(QString::fromLatin1(resource));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A resource that cannot be opened gives an empty string, not an error.
    return QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(file.readAll().toBase64());
}

} // namespace

QList<IntercomCapture> intercomCaptures(const QDateTime &takenBefore, const QStringList &deviceIds)
{
    // An empty filter means every device, so the three captures come back.
    if (!deviceIds.isEmpty() && !deviceIds.contains(kDoorId))
        return {};
    QList<IntercomCapture> captures;
    int number = 0;
    for (const Shot &shot : kShots) {
        ++number;
        // The offset goes in as whole seconds; for example, 5h + 41min subtracts 20460 seconds.
        const QDateTime taken = takenBefore.addSecs(-std::chrono::duration_cast<std::chrono::seconds>(shot.before).count());
        captures.append(IntercomCapture::fromJson(QJsonObject{
            {QStringLiteral("id"), QStringLiteral("demo-door-%1").arg(number)},
            {QStringLiteral("deviceLabel"), QStringLiteral("Front door")},
            {QStringLiteral("capturedAt"), taken.toUTC().toString(Qt::ISODate)},
            {QStringLiteral("imageDataUrl"), dataUrl(shot.picture)},
        }));
    }
    return captures;
}

} // namespace tamsorel::demo
