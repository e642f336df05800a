/*
 * Ties the AC panel to the gateway. A StatusFeed polls the system status, and each command is a
 * coroutine that sends one request and, on success, asks the feed for a fresh read so the screen
 * follows the gateway. Command failures are kept apart from poll failures and are cleared by the
 * next good poll; a busy flag turns away global commands while one is out.
 */
#include "services/facility/ac_panel_controller.h"

#include "services/facility/ac_panel_logic.h"
#include "services/gateway/error_message.h"
#include "services/gateway/gateway_errors.h"

#include <QPointer>

namespace tamsorel {

AcPanelController::AcPanelController(GatewayClient *client, StatusFeedTimings timings, QObject *parent)
    : QObject(parent), m_client(client)
{
    // Left empty when there is no client, so the feed gets no fetch function.
    StatusFeed<AcSystemStatus>::Fetch fetch;
    if (client)
        fetch = [client] { return client->fetchAcStatus(); };
    m_feed = new StatusFeed<AcSystemStatus>(fetch, {}, timings, this);
    connect(m_feed, &StatusFeedBase::changed, this, &AcPanelController::onFeedChanged);
}

std::optional<QString> AcPanelController::error() const
{
    // A poll failure wins over a command failure when both exist.
    return m_feed->error() ? m_feed->error() : m_commandError;
}

void AcPanelController::onFeedChanged()
{
    // A good read means the gateway is back: an older command failure is over.
    if (!m_feed->error())
        m_commandError.reset();
    Q_EMIT changed();
}

void AcPanelController::controlUnit(const QString &unitId, Control control)
{
    runUnitCommand(unitId, control);
}

void AcPanelController::resetFilter(const QString &unitId)
{
    // An empty control tells runUnitCommand to reset the filter instead.
    runUnitCommand(unitId, std::nullopt);
}

QCoro::Task<> AcPanelController::runUnitCommand(QString unitId, std::optional<Control> control)
{
    // Checked after the await: if the controller was deleted meanwhile, the coroutine ends without
    // touching members.
    QPointer<AcPanelController> self(this);
    std::optional<QString> failure;
    try {
        if (!m_client)
            throw GatewayException(QStringLiteral("AC command failed."));
        GatewayClient *client = m_client;
        if (control) {
            const Control value = *control;
            co_await client->setAcUnitControl(unitId, value);
        } else {
            co_await client->resetAcFilter(unitId);
        }
    } catch (const std::exception &error) {
        failure = userErrorMessage(error);
    }
    if (!self)
        co_return;
    if (failure) {
        // No refresh is asked for on failure, so the error shows until a good poll clears it in
        // onFeedChanged.
        m_commandError = failure;
        Q_EMIT changed();
        co_return;
    }
    co_await m_feed->refreshNow();
}

void AcPanelController::applyGlobalOnOff(bool on)
{
    Control control;
    control.onOff = on;
    runGlobalCommand(control);
}

void AcPanelController::applyGlobalMode(int mode)
{
    Control control;
    control.mode = mode;
    runGlobalCommand(control);
}

void AcPanelController::applyGlobalSetpoint()
{
    if (m_setpointsLocked)
        return;
    Control control;
    control.setpoint = m_globalSetpoint;
    runGlobalCommand(control);
}

QCoro::Task<> AcPanelController::runGlobalCommand(Control control)
{
    if (m_globalBusy)
        co_return;
    m_globalBusy = true;
    // Emitted at once so the panel can show the busy state while the request is out.
    Q_EMIT changed();
    QPointer<AcPanelController> self(this);
    std::optional<QString> failure;
    try {
        if (!m_client)
            throw GatewayException(QStringLiteral("AC master command failed."));
        GatewayClient *client = m_client;
        co_await client->setAcMasterControl(control);
    } catch (const std::exception &error) {
        failure = userErrorMessage(error);
    }
    if (!self)
        co_return;
    if (failure) {
        m_commandError = failure;
    } else {
        co_await m_feed->refreshNow();
        if (!self)
            co_return;
    }
    // Cleared on failure too, so a failed command never locks out the next one.
    m_globalBusy = false;
    Q_EMIT changed();
}

void AcPanelController::stepGlobalSetpoint(double step)
{
    if (m_setpointsLocked)
        return;
    // For example, 29.5 stepped by +1 clamps to 30, and a non-finite set-point restarts from 24.
    m_globalSetpoint = steppedAcSetpoint(m_globalSetpoint, step);
    Q_EMIT changed();
}

void AcPanelController::toggleSetpointLock()
{
    m_setpointsLocked = !m_setpointsLocked;
    Q_EMIT changed();
}

} // namespace tamsorel
