/*
 * Shows and moves one Lutron shade: a readout and slider for how far it is closed, plus Open, Stop
 * and Close buttons. Slider moves only change what is shown. The slider's release and each button
 * go through run, which sends one integration command through the gateway client. Only the
 * position command from a release is tracked in the confirmed value, so a refused position can put
 * the readout and slider back, while a refused move leaves the shown position alone.
 */
#include "screens/popups/lutron_shutter_popup.h"

#include "screens/popups/popup_button.h"
#include "screens/popups/popup_palette.h"
#include "screens/popups/popup_slider.h"
#include "services/actions/integration_light_commands.h"
#include "services/actions/object_actions_integration.h"
#include "services/actions/percent.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tamsorel {

using namespace popup_palette;

// The starting position is the object's display value clamped to a percent, or 0 when it has none.
// It also seeds the confirmed value, so the first refusal has a position to return to.
LutronShutterPopup::LutronShutterPopup(const SmartObject &object, GatewayClient &client, QWidget *parent)
    : ControlPopup(titleFor(object, QStringLiteral("Shade")), 380, parent), m_object(object), m_client(client),
      m_closed(clampedPercent(object.displayValue().value_or(0)))
{
    setObjectName(QStringLiteral("lutron-shutter-popup"));
    m_confirmed.reset(m_closed);

    m_readout = makeLabel(QString(), 34, QFont::Bold, kText);
    m_readout->setObjectName(QStringLiteral("shade-closed"));
    m_readout->setAlignment(Qt::AlignHCenter);
    body()->addWidget(m_readout);
    m_slider = new PopupSlider(0, 100, 1);
    m_slider->setObjectName(QStringLiteral("shade-slider"));
    body()->addWidget(m_slider);

    auto *open = new PopupButton(QStringLiteral("Open"), PopupButton::Shape::State);
    open->setObjectName(QStringLiteral("shade-open"));
    open->setSymbol(PopupIcon::ArrowUp);
    auto *stopButton = new PopupButton(QStringLiteral("Stop"), PopupButton::Shape::State);
    stopButton->setObjectName(QStringLiteral("shade-stop"));
    auto *close = new PopupButton(QStringLiteral("Close"), PopupButton::Shape::State);
    close->setObjectName(QStringLiteral("shade-close"));
    close->setSymbol(PopupIcon::ArrowDown);
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(open, 1);
    row->addWidget(stopButton, 1);
    row->addWidget(close, 1);
    body()->addLayout(row);

    // Dragging only updates the readout and slider; nothing is sent until the finger lifts.
    connect(m_slider, &PopupSlider::moved, this, [this](double value) {
        m_closed = clampedPercent(value);
        refresh();
    });
    connect(m_slider, &PopupSlider::released, this, [this](double value) { release(value); });
    connect(open, &QAbstractButton::clicked, this, [this] { openShade(); });
    connect(stopButton, &QAbstractButton::clicked, this, [this] { stop(); });
    connect(close, &QAbstractButton::clicked, this, [this] { closeShade(); });
    refresh();
}

void LutronShutterPopup::refresh()
{
    // The readout is rounded to a whole percent, so 37.6 reads "38% closed".
    m_readout->setText(QString::number(std::lround(m_closed)) + QStringLiteral("% closed"));
    // While the finger is on the slider, its own position wins, so a refresh during a drag does
    // not pull the thumb away.
    if (!m_slider->isDragging())
        m_slider->setValue(m_closed);
}

QCoro::Task<> LutronShutterPopup::release(double closed)
{
    // Clamped again because release is public and can be given any number, not only the slider's 0
    // to 100.
    const double value = clampedPercent(closed);
    const IntegrationCommand command = integration_commands::lutronShadeClosed(value);
    co_await run(command, value);
}

QCoro::Task<> LutronShutterPopup::openShade()
{
    const IntegrationCommand command = integration_commands::lutronRaise();
    co_await run(command, std::nullopt);
}

QCoro::Task<> LutronShutterPopup::closeShade()
{
    const IntegrationCommand command = integration_commands::lutronLower();
    co_await run(command, std::nullopt);
}

QCoro::Task<> LutronShutterPopup::stop()
{
    const IntegrationCommand command = integration_commands::lutronStop();
    co_await run(command, std::nullopt);
}

QCoro::Task<> LutronShutterPopup::run(IntegrationCommand command, std::optional<double> closed)
{
    // Only a position command changes what the popup shows; the moves
    // report their end through the shade's own value.
    const quint64 serial = closed ? m_confirmed.begin() : 0;
    // For a move the serial stays 0, and it is never confirmed or rolled back, because every step
    // that uses it is skipped without a position.
    if (closed) {
        m_closed = *closed;
        refresh();
    }
    // Clears the previous command's error before the new one is sent.
    setErrorText(QString());

    // The client and object are held in locals, and the guard is checked after the await, because
    // the popup can be closed and deleted while the command is in flight.
    QPointer<LutronShutterPopup> self(this);
    GatewayClient &client = m_client;
    const SmartObject object = m_object;
    std::optional<ControlFailure> failure;
    try {
        co_await runLutronCommand(client, object, command.commandId, command.value);
    } catch (...) {
        failure = currentControlFailure();
    }
    if (!self)
        co_return;
    if (!failure) {
        if (closed)
            m_confirmed.confirm(serial, *closed);
        co_return;
    }
    showFailure(*failure);
    if (!closed)
        co_return;
    // The confirmed value decides whether there is an accepted position to go back to; when it
    // yields one, both the readout and the slider show it.
    if (const auto back = m_confirmed.rollBackTo(serial)) {
        m_closed = *back;
        refresh();
    }
}

} // namespace tamsorel
