#pragma once

#include <QDateTime>
#include <QJsonObject>

#include <chrono>
#include <optional>

namespace tamsorel::demo {

// The demo's doorbell: the front door rings once, a few seconds after the
// demo first asks for rings, and gives up after half a minute unless it is
// hung up before. Its ends stay visible for a while, as a gateway's do.
class DemoIntercomRing {
public:
    static constexpr std::chrono::seconds kFirstRingAfter{8};
    static constexpr std::chrono::seconds kRingsFor{30};
    static constexpr std::chrono::seconds kOutcomeKeptFor{10};
    static inline const QString kCallId = QStringLiteral("demo-front-door-1");

    // What the ring endpoint answers at this moment; none when nothing rings.
    std::optional<QJsonObject> ringAt(const QDateTime &now);
    // Someone took or declined the call.
    void hangUp(const QDateTime &now);

private:
    std::optional<QDateTime> m_firstAsked;
    std::optional<QDateTime> m_hungUpAt;
};

} // namespace tamsorel::demo
