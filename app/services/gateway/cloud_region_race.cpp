/*
 * Runs the relay race. ranked either joins the current RegionRaceRun or starts a new one, and
 * start launches one probe coroutine per relay. Each probe records its time on a 200 and then
 * reports that it ended. The run is shared by probes and waiters through shared_ptr; it finishes
 * on the grace timer or on the last probe, and resultOf hands its sorted list to every waiter.
 */
#include "cloud_region_race.h"

#include "cloud_relays.h"
#include "http_client.h"
#include "services/platform/signal_wait.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

namespace tamsorel {

// One race: collects the relays' answers and finishes at the end of the
// grace period after the first answer, or when every probe is back.
class RegionRaceRun final : public QObject {
    Q_OBJECT
public:
    RegionRaceRun(int probes, std::chrono::milliseconds grace) : m_pending(probes)
    {
        m_grace.setSingleShot(true);
        m_grace.setInterval(grace);
        connect(&m_grace, &QTimer::timeout, this, &RegionRaceRun::finish);
    }

    void record(const QString &url, qint64 elapsedMs)
    {
        if (m_finished)
            return;
        m_answers.append({url, elapsedMs});
        // Only the first answer starts the grace period. With a 400 ms grace and a first answer at
        // 120 ms, the race ends near 520 ms, so a relay at 300 ms ranks second and one at 600 ms
        // is dropped by the m_finished check.
        if (m_answers.size() == 1)
            m_grace.start();
    }

    void probeEnded()
    {
        // With no relays, the single call from start takes the count from 0 to -1, which still
        // finishes the run with an empty result.
        if (--m_pending <= 0)
            finish();
    }

    bool isFinished() const { return m_finished; }
    QStringList result() const { return m_result; }

Q_SIGNALS:
    void finished();

private:
    void finish()
    {
        // Both the grace timer and the last probe may call this; the flag limits the result and
        // the signal to one.
        if (m_finished)
            return;
        m_finished = true;
        m_grace.stop();
        // Stable: equal times keep the order in which they arrived.
        std::stable_sort(m_answers.begin(), m_answers.end(),
                         [](const auto &a, const auto &b) { return a.second < b.second; });
        for (const auto &answer : std::as_const(m_answers))
            m_result.append(answer.first);
        Q_EMIT finished();
    }

    QList<QPair<QString, qint64>> m_answers;
    QStringList m_result;
    QTimer m_grace;
    int m_pending;
    bool m_finished = false;
};

namespace {

QCoro::Task<> probe(QString url, std::chrono::milliseconds timeout, std::shared_ptr<RegionRaceRun> run)
{
    QElapsedTimer stopwatch;
    stopwatch.start();
    // Each probe has its own client, which is closed after either outcome and before the run is
    // told the probe ended.
    auto client = HttpClientFactory::create();
    try {
        HttpRequest request;
        request.url = QUrl(url + QStringLiteral("/health"));
        request.timeout = timeout;
        const auto response = co_await client->send(std::move(request));
        if (response->statusCode() == 200)
            run->record(url, stopwatch.elapsed());
    } catch (const std::exception &) {
        // A relay that fails or is slow simply takes no part.
    }
    client->close();
    run->probeEnded();
}

QCoro::Task<QStringList> resultOf(std::shared_ptr<RegionRaceRun> run)
{
    // A finished run has already emitted its signal, so waiting for it then would never return.
    if (!run->isFinished())
        co_await waitForSignal(run.get(), &RegionRaceRun::finished);
    co_return run->result();
}

} // namespace

CloudRegionRace::CloudRegionRace(QStringList regionUrls, Timing timing, std::shared_ptr<const Clock> clock)
    : m_regionUrls(std::move(regionUrls)), m_timing(timing), m_clock(std::move(clock))
{
}

CloudRegionRace::~CloudRegionRace() = default;

std::shared_ptr<CloudRegionRace> CloudRegionRace::shared()
{
    static const auto race = std::make_shared<CloudRegionRace>(CloudRelays::configured().regions, Timing{}, Clock::system());
    return race;
}

QCoro::Task<QStringList> CloudRegionRace::ranked()
{
    const QDateTime now = m_clock->now();
    // With the default timing, a race started under 60 s ago is joined, even while its probes are
    // still out.
    if (m_current && m_startedAt.msecsTo(now) < m_timing.reuseWindow.count())
        co_return co_await resultOf(m_current);

    auto run = std::make_shared<RegionRaceRun>(int(m_regionUrls.size()), m_timing.grace);
    m_current = run;
    m_startedAt = now;
    start(run);
    // The race object may be destroyed while the result is awaited; the QPointer keeps the check
    // below from touching it in that case.
    QPointer<CloudRegionRace> self = this;
    const QStringList result = co_await resultOf(run);
    // A failed race is not worth sharing: the next caller races again.
    if (self && result.isEmpty() && m_current == run)
        m_current.reset();
    co_return result;
}

void CloudRegionRace::start(const std::shared_ptr<RegionRaceRun> &run)
{
    if (m_regionUrls.isEmpty()) {
        run->probeEnded();
        return;
    }
    for (const QString &url : std::as_const(m_regionUrls))
        probe(url, m_timing.probeTimeout, run);
}

} // namespace tamsorel

#include "cloud_region_race.moc"
