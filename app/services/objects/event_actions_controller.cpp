/*
 * Keeps one object's event action rows from the gateway and lets the user switch each on or off. A
 * timer runs refresh() while started; toggle() changes a row at once, sends it, and reverts on
 * failure. The set of toggles in flight links the two, since a refresh keeps the local row for
 * those ids, and every state change is announced by changed().
 */
#include "services/objects/event_actions_controller.h"

#include "services/gateway/error_message.h"
#include "services/gateway/gateway_client.h"
#include "services/objects/event_action_rows.h"

#include <QDebug>
#include <QPointer>

namespace tamsorel {

EventActionsController::EventActionsController(GatewayClient *client, QString objectId, QStringList actionIds,
    std::chrono::milliseconds refreshPeriod, QObject *parent)
    : QObject(parent), m_client(client), m_objectId(std::move(objectId)), m_actionIds(std::move(actionIds))
{
    m_timer.setInterval(refreshPeriod);
    connect(&m_timer, &QTimer::timeout, this, [this] { refresh(); });
}

void EventActionsController::start()
{
    // Starting twice is a no-op; a first start fetches at once instead of waiting for the first
    // tick.
    if (m_timer.isActive())
        return;
    m_timer.start();
    refresh();
}

void EventActionsController::stop()
{
    m_timer.stop();
}

void EventActionsController::setActionIds(const QStringList &actionIds)
{
    if (actionIds == m_actionIds)
        return;
    m_actionIds = actionIds;
    Q_EMIT changed();
}

QList<EventActionRow> EventActionsController::rows() const
{
    // Filtered and sorted on each call; m_rows keeps the gateway order, and indexOf indexes into
    // that list, not into rows().
    return eventActionRowsFor(m_rows, m_actionIds);
}

qsizetype EventActionsController::indexOf(const QString &actionId) const
{
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).id() == actionId)
            return i;
    }
    return -1;
}

QCoro::Task<> EventActionsController::refresh()
{
    // A tick arriving while a fetch is still running is dropped, not queued.
    if (m_refreshing)
        co_return;
    QPointer<EventActionsController> self(this);
    m_refreshing = true;
    QList<QJsonObject> entries;
    std::optional<QString> failure;
    if (!m_client) {
        failure = kGatewayUnreachableText;
    } else {
        try {
            entries = co_await m_client->fetchEventActions();
        } catch (const std::exception &error) {
            failure = userErrorMessage(error);
        }
    }
    // The controller may be destroyed while awaiting; this guard keeps the rest from touching its
    // members.
    if (!self)
        co_return;
    m_refreshing = false;
    // Set on failure too, so callers can tell a list that failed to load from one not fetched yet.
    m_loaded = true;
    if (failure) {
        // The rows already shown stay; the text says why they may be old.
        m_error = *failure;
        Q_EMIT changed();
        co_return;
    }
    QList<EventActionRow> rows = readEventActionRows(entries);
    // A switch on its way keeps what the user chose until the gateway has
    // answered it; this list may have been read before the change arrived.
    for (EventActionRow &row : rows) {
        if (!m_inFlight.contains(row.id()))
            continue;
        if (const qsizetype local = indexOf(row.id()); local >= 0)
            row = m_rows.at(local);
    }
    m_rows = std::move(rows);
    m_error.clear();
    Q_EMIT changed();
}

QCoro::Task<> EventActionsController::toggle(QString actionId)
{
    const qsizetype index = indexOf(actionId);
    // An unknown id, or a second tap while the first is still on its way, is ignored.
    if (index < 0 || m_inFlight.contains(actionId))
        co_return;
    QPointer<EventActionsController> self(this);
    const bool enabled = !m_rows.at(index).enabled();
    m_inFlight.insert(actionId);
    m_error.clear();
    // The row shows the new state before the gateway answers.
    m_rows[index] = m_rows.at(index).withEnabled(enabled);
    Q_EMIT changed();

    std::optional<QString> failure;
    if (!m_client) {
        failure = kGatewayUnreachableText;
    } else {
        try {
            const QString objectId = m_objectId;
            co_await m_client->setEventActionEnabled(actionId, enabled, objectId);
        } catch (const std::exception &error) {
            failure = userErrorMessage(error);
        }
    }
    if (!self)
        co_return;
    m_inFlight.remove(actionId);
    if (failure) {
        // The list may have been read again meanwhile: find the row anew.
        if (const qsizetype now = indexOf(actionId); now >= 0)
            m_rows[now] = m_rows.at(now).withEnabled(!enabled);
        m_error = *failure;
    }
    // Emitted on success too, so the end of the pending state is seen.
    Q_EMIT changed();
}

} // namespace tamsorel
