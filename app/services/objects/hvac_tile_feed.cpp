/*
 * Polls the gateway snapshot on a timer, turns its knxValues into an HvacReading for the set
 * addresses and emits changed only when that reading differs. Addresses should be set before
 * start, since the first read runs at once.
 */
#include "services/objects/hvac_tile_feed.h"

#include "services/gateway/error_message.h"
#include "services/gateway/gateway_client.h"

#include <QDebug>
#include <QPointer>

namespace tamsorel {

HvacTileFeed::HvacTileFeed(GatewayClient *client, std::chrono::milliseconds period, QObject *parent)
    : QObject(parent), m_client(client)
{
    m_timer.setInterval(period);
    connect(&m_timer, &QTimer::timeout, this, [this] { refresh(); });
}

void HvacTileFeed::setAddresses(const QString &onOffAddress, const QString &temperatureAddress)
{
    m_onOffAddress = onOffAddress;
    m_temperatureAddress = temperatureAddress;
}

void HvacTileFeed::start()
{
    if (m_timer.isActive() || !m_client)
        return;
    m_timer.start();
    // The timer's first timeout comes a full period later, so the first read starts now.
    refresh();
}

void HvacTileFeed::stop()
{
    m_timer.stop();
}

QCoro::Task<> HvacTileFeed::refresh()
{
    // Skips a tick while a slow read still runs, so reads never overlap.
    if (m_refreshing || !m_client)
        co_return;
    QPointer<HvacTileFeed> self(this);
    m_refreshing = true;
    QJsonObject snapshot;
    bool read = false;
    try {
        snapshot = co_await m_client->fetchInitialSnapshot();
        read = true;
    } catch (const std::exception &error) {
        qDebug().noquote() << "HVAC tile refresh failed: " + errorMessage(error);
    }
    // The feed may be deleted while awaiting; its members are gone then.
    if (!self)
        co_return;
    m_refreshing = false;
    if (!read)
        co_return;
    const HvacReading reading = HvacReading::fromKnxValues(
        snapshot.value(QLatin1String("knxValues")).toObject(), m_onOffAddress, m_temperatureAddress);
    if (reading == m_reading)
        co_return;
    m_reading = reading;
    Q_EMIT changed();
}

} // namespace tamsorel
