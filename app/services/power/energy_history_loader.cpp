/*
 * Loads one object's energy history through an injected fetch, parses it with an injected reader,
 * and publishes loading, history and error through changed. loadFor starts a fetch only when the
 * object changes, and a generation counter lets only the latest fetch write its result.
 */
#include "services/power/energy_history_loader.h"

#include "services/gateway/error_message.h"

#include <QPointer>

namespace tamsorel {

EnergyHistoryLoader::EnergyHistoryLoader(Fetch fetch, Reader reader, QObject *parent)
    : QObject(parent), m_fetch(std::move(fetch)), m_reader(reader)
{
}

void EnergyHistoryLoader::loadFor(const QString &objectId)
{
    if (m_objectId == objectId)
        return;
    m_objectId = objectId;
    // The old history is cleared before the request so one object's bars never show under another.
    m_history.reset();
    fetch(objectId);
}

QCoro::Task<> EnergyHistoryLoader::fetch(QString objectId)
{
    if (!m_fetch)
        co_return;
    // An answer for an object the panel no longer shows is dropped.
    const quint64 generation = ++m_generation;
    m_loading = true;
    m_error.reset();
    Q_EMIT changed();
    QPointer<EnergyHistoryLoader> self(this);
    // Copied before awaiting so the callable stays alive even if the loader is destroyed while the
    // request is out.
    const Fetch fetchAnswer = m_fetch;
    std::optional<QJsonObject> answer;
    std::optional<QString> failure;
    try {
        answer = co_await fetchAnswer(objectId);
    } catch (const std::exception &error) {
        failure = userErrorMessage(error);
    }
    // self is null when the loader was destroyed during the await, and a newer generation means a
    // later fetch owns the result; in both cases nothing is written.
    if (!self || generation != m_generation)
        co_return;
    // A reader that rejects the answer clears the history; a thrown failure keeps whatever history
    // there was and only sets the error.
    if (answer)
        m_history = m_reader(*answer);
    m_error = failure;
    m_loading = false;
    Q_EMIT changed();
}

} // namespace tamsorel
