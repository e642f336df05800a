#pragma once

#include "services/objects/hvac_reading.h"

#include <QObject>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <chrono>

namespace tamsorel {

class GatewayClient;

// An HVAC tile's unit, read from the gateway's snapshot when started and
// then every period. A failed read keeps the last reading: the tile is a
// glance, and the dashboard reports a lost gateway on its own.
class HvacTileFeed : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kRefreshPeriod{5000};

    HvacTileFeed(GatewayClient *client, std::chrono::milliseconds period = kRefreshPeriod, QObject *parent = nullptr);

    void setAddresses(const QString &onOffAddress, const QString &temperatureAddress);
    void start();
    void stop();
    bool isRunning() const { return m_timer.isActive(); }

    const HvacReading &reading() const { return m_reading; }

    QCoro::Task<> refresh();

Q_SIGNALS:
    void changed();

private:
    GatewayClient *m_client;
    QTimer m_timer;
    QString m_onOffAddress;
    QString m_temperatureAddress;
    HvacReading m_reading;
    bool m_refreshing = false;
};

} // namespace tamsorel
