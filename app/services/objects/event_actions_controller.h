#pragma once

#include "models/event_action_row.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <chrono>

namespace tamsorel {

class GatewayClient;

// The gateway's event actions for one object: read when started and then
// every refresh period, switched on and off with the switch shown at once
// and put back when the gateway refuses or cannot be reached.
class EventActionsController : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kRefreshPeriod{20000};

    EventActionsController(GatewayClient *client, QString objectId, QStringList actionIds,
        std::chrono::milliseconds refreshPeriod = kRefreshPeriod, QObject *parent = nullptr);

    // Reads now and then periodically; stopping keeps what was read.
    void start();
    void stop();
    bool isRunning() const { return m_timer.isActive(); }

    // Which actions the object shows; empty shows all.
    void setActionIds(const QStringList &actionIds);

    // The rows the object shows (filtered and ordered).
    QList<EventActionRow> rows() const;
    bool isLoaded() const { return m_loaded; }
    // The last failure's text, or empty.
    const QString &error() const { return m_error; }
    bool isSwitching(const QString &actionId) const { return m_inFlight.contains(actionId); }

    QCoro::Task<> refresh();
    // Turns the action over; ignored while its previous change is on its way.
    QCoro::Task<> toggle(QString actionId);

Q_SIGNALS:
    void changed();

private:
    qsizetype indexOf(const QString &actionId) const;

    GatewayClient *m_client;
    QString m_objectId;
    QStringList m_actionIds;
    QTimer m_timer;
    QList<EventActionRow> m_rows; // as the gateway listed them
    bool m_loaded = false;
    bool m_refreshing = false;
    QString m_error;
    QSet<QString> m_inFlight;
};

} // namespace tamsorel
