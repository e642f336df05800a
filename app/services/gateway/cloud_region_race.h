#pragma once

#include "services/platform/clock.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>

namespace tamsorel {

class RegionRaceRun;

// Ranks the regional cloud relays by how fast they answer "/health". One
// race is shared by every caller for a while, so concurrent resolutions
// (start-up resume, background failover) probe the relays only once.
class CloudRegionRace final : public QObject {
    Q_OBJECT
public:
    struct Timing {
        std::chrono::milliseconds probeTimeout{std::chrono::seconds(3)};
        // Relays slower than the first answer by more than this are left out.
        std::chrono::milliseconds grace{400};
        std::chrono::milliseconds reuseWindow{std::chrono::seconds(60)};
    };

    CloudRegionRace(QStringList regionUrls, Timing timing, std::shared_ptr<const Clock> clock);
    ~CloudRegionRace() override;

    // The process-wide race over the configured relays.
    static std::shared_ptr<CloudRegionRace> shared();

    // Base URLs of the relays that answered in time, fastest first; can be
    // empty. A race started less than the reuse window ago is joined,
    // running or finished; an empty result is never reused.
    QCoro::Task<QStringList> ranked();

private:
    void start(const std::shared_ptr<RegionRaceRun> &run);

    QStringList m_regionUrls;
    Timing m_timing;
    std::shared_ptr<const Clock> m_clock;
    std::shared_ptr<RegionRaceRun> m_current;
    QDateTime m_startedAt = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
};

} // namespace tamsorel
