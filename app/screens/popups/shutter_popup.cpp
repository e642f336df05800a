/*
 * Drives one shutter or curtain through the gateway with two direction buttons, a stop button and,
 * when the object has a value address, a drag on the picture that sets a position. The constructor
 * builds the widgets with a spinner in front and starts load. load reads the current position from
 * the initial snapshot and then shows the view. A drag only updates m_position and the picture
 * through dragTo and refresh; the write goes out once, when the drag ends, through sendPosition.
 * m_confirmed holds the last position the gateway took, and a failed newest write falls back to
 * it.
 */
#include "screens/popups/shutter_popup.h"

#include "screens/popups/popup_button.h"
#include "screens/popups/popup_palette.h"
#include "screens/popups/shutter_picture.h"
#include "screens/widgets/progress_ring.h"
#include "services/actions/knx_snapshot_values.h"
#include "services/actions/object_actions_decision.h"
#include "services/gateway/gateway_client.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tamsorel {

using namespace popup_palette;

// m_hasPosition is true only when the value address is set and not empty. It decides the hint
// text, whether the picture can be dragged and whether the readout shows a number.
ShutterPopup::ShutterPopup(const SmartObject &object, GatewayClient &client, TimerScheduleLink schedule,
                           QWidget *parent)
    : ControlPopup(titleFor(object, object.shutterVisualType() == QLatin1String("curtain") ? QStringLiteral("Curtain")
                                                                                            : QStringLiteral("Shutter")),
                   340, parent),
      m_object(object), m_client(client), m_curtain(object.shutterVisualType() == QLatin1String("curtain")),
      m_hasPosition(!object.valueAddress().value_or(QString()).isEmpty())
{
    setObjectName(QStringLiteral("shutter-popup"));
    setTitleStyle(14, QFont::DemiBold, kFaintText);

    m_spinner = new ProgressRing(nullptr, 36);
    m_spinner->setObjectName(QStringLiteral("popup-loading"));
    m_spinner->setColor(kAccent);
    body()->addWidget(m_spinner, 0, Qt::AlignHCenter);

    m_view = new QWidget;
    auto *view = new QVBoxLayout(m_view);
    view->setContentsMargins(0, 0, 0, 0);
    view->setSpacing(10);
    auto *readoutRow = new QHBoxLayout;
    readoutRow->setSpacing(4);
    m_readout = makeLabel(QString(), 40, QFont::Bold, kAccent);
    m_readout->setObjectName(QStringLiteral("shutter-readout"));
    m_percent = makeLabel(QStringLiteral("%"), 18, QFont::DemiBold, kFaintText);
    readoutRow->addStretch(1);
    readoutRow->addWidget(m_readout, 0, Qt::AlignBottom);
    readoutRow->addWidget(m_percent, 0, Qt::AlignBottom);
    readoutRow->addStretch(1);
    view->addLayout(readoutRow);
    m_picture = new ShutterPicture(m_curtain);
    m_picture->setObjectName(QStringLiteral("shutter-picture"));
    m_picture->setDraggable(m_hasPosition);
    view->addWidget(m_picture, 0, Qt::AlignHCenter);
    QString hint = QStringLiteral("Set a Value Group address to enable position control");
    if (m_hasPosition)
        hint = m_curtain ? QStringLiteral("Drag to open/close") : QStringLiteral("Drag to set position");
    auto *hintLabel = makeLabel(hint, 12, QFont::Normal, kFaintText);
    hintLabel->setObjectName(QStringLiteral("shutter-hint"));
    hintLabel->setAlignment(Qt::AlignHCenter);
    hintLabel->setWordWrap(true);
    view->addWidget(hintLabel);
    // The view stays hidden until load finishes; refresh swaps it with the spinner on m_loading.
    m_view->hide();
    body()->addWidget(m_view);

    m_down = new PopupButton(QString(), PopupButton::Shape::Filled);
    m_down->setObjectName(QStringLiteral("shutter-down"));
    // For curtains the "down" button closes them, so it gets the left arrow and the Close tip; it
    // calls move(true) in both modes.
    m_down->setSymbol(m_curtain ? PopupIcon::ArrowLeft : PopupIcon::ArrowDown);
    m_down->setToolTip(m_curtain ? QStringLiteral("Close") : QStringLiteral("Down"));
    m_down->setFill(kDarkButton);
    m_up = new PopupButton(QString(), PopupButton::Shape::Filled);
    m_up->setObjectName(QStringLiteral("shutter-up"));
    m_up->setSymbol(m_curtain ? PopupIcon::ArrowRight : PopupIcon::ArrowUp);
    m_up->setToolTip(m_curtain ? QStringLiteral("Open") : QStringLiteral("Up"));
    m_up->setFill(kAccent);
    body()->addLayout(pairRow(m_down, m_up));
    auto *stopButton = new PopupButton(QStringLiteral("STOP"), PopupButton::Shape::State);
    stopButton->setObjectName(QStringLiteral("shutter-stop"));
    stopButton->setFixedHeight(44);
    body()->addWidget(stopButton);

    if (object.timeSchedule())
        body()->addWidget(new ConfigureTimeButton(this, object, client, std::move(schedule), true));
    connect(m_down, &QAbstractButton::clicked, this, [this] { move(true); });
    connect(m_up, &QAbstractButton::clicked, this, [this] { move(false); });
    connect(stopButton, &QAbstractButton::clicked, this, [this] { stop(); });
    connect(m_picture, &ShutterPicture::dragUpdated, this, &ShutterPopup::dragTo);
    // A finished drag writes the value the drag left in m_position. The picture only emits while
    // it is draggable, which needs a position address.
    connect(m_picture, &ShutterPicture::dragEnded, this, [this] { sendPosition(m_position.value_or(0)); });
    refresh();
    // load runs up to its first wait here and finishes later; until then the spinner shows and
    // drags are ignored.
    load();
}

QString ShutterPopup::subject() const
{
    return labelOr(m_object, QStringLiteral("this shutter"));
}

double ShutterPopup::rollerPositionAt(double y)
{
    // The picture height stands for 0–100 % closed from top to bottom: y = 50 on the 200-pixel
    // picture gives 25 %. Points dragged above or below the picture are pinned to 0 or 100.
    return std::clamp(y / ShutterPicture::kHeight * 100, 0.0, 100.0);
}

double ShutterPopup::curtainPositionAt(double x)
{
    // Curtains work the same way across the 280-pixel width: x = 140 gives 50 %.
    return std::clamp(x / ShutterPicture::kWidth * 100, 0.0, 100.0);
}

void ShutterPopup::refresh()
{
    const double shown = std::clamp(m_position.value_or(0), 0.0, 100.0);
    m_spinner->setVisible(m_loading);
    m_view->setVisible(!m_loading);
    // "--" covers both a missing position address and a position not yet known, for example after
    // a failed read or a snapshot with no number at that address.
    if (m_hasPosition && m_position) {
        m_readout->setText(QString::number(std::lround(shown)));
    } else {
        m_readout->setText(QStringLiteral("--"));
    }
    QPalette palette = m_readout->palette();
    palette.setColor(QPalette::WindowText, m_hasPosition && m_position ? kAccent : kFaintText);
    m_readout->setPalette(palette);
    // Without a position address the picture stays drawn open, whatever was read.
    m_picture->setPosition(m_hasPosition ? shown : 0);
    // Only the direction buttons lock while a move is being sent; stop stays usable.
    m_down->setEnabled(!m_moving);
    m_up->setEnabled(!m_moving);
}

QCoro::Task<> ShutterPopup::load()
{
    QPointer<ShutterPopup> self(this);
    const QString address = KnxSnapshotValues::readAddress(m_object.valueFeedbackAddress(), m_object.valueAddress());
    GatewayClient &client = m_client;
    std::optional<double> position;
    std::optional<ControlFailure> failure;
    try {
        const QJsonObject snapshot = co_await client.fetchInitialSnapshot();
        position = KnxSnapshotValues(snapshot).number(address);
    } catch (...) {
        failure = currentControlFailure();
    }
    // The popup may have been closed during the read, and this guard keeps the coroutine from
    // touching its members.
    if (!self)
        co_return;
    m_loading = false;
    // A drag or a command during the read already says where it should be.
    if (!m_position) {
        m_position = position;
        m_confirmed = position;
    }
    // The gateway's text follows the prefix, and the session-expired flag is passed on unchanged.
    if (failure)
        showFailure(ControlFailure{QStringLiteral("Could not read the current position: ") + failure->text,
                                   failure->sessionExpired});
    refresh();
    // The view has replaced the spinner, so the popup's size is worked out again.
    relayout();
}

void ShutterPopup::dragTo(QPointF point)
{
    // Drags that arrive before the read finishes are dropped, as is any drag without a position
    // address.
    if (!m_hasPosition || m_loading)
        return;
    m_position = m_curtain ? curtainPositionAt(point.x()) : rollerPositionAt(point.y());
    refresh();
}

QCoro::Task<> ShutterPopup::move(bool down)
{
    const QString groupAddress = m_object.groupAddress().value_or(QString());
    if (groupAddress.isEmpty()) {
        setErrorText(QStringLiteral("Set a Move Up/Down group address for ") + subject() + QStringLiteral("."));
        co_return;
    }
    // The direction buttons stay disabled from here until the write returns, whether it succeeded
    // or failed.
    m_moving = true;
    setErrorText(QString());
    refresh();
    QPointer<ShutterPopup> self(this);
    GatewayClient &client = m_client;
    const QString dpt = QStringLiteral("1.008");
    // DPT 1.008 carries the direction as one bit: true for down, false for up.
    const QJsonValue direction(down);
    std::optional<ControlFailure> failure;
    try {
        co_await writeKnxAccepted(client, dpt, groupAddress, direction);
    } catch (...) {
        failure = currentControlFailure();
    }
    if (!self)
        co_return;
    if (failure)
        showFailure(*failure);
    m_moving = false;
    refresh();
}

QCoro::Task<> ShutterPopup::stop()
{
    const QString stopAddress = m_object.shutterStopAddress().value_or(QString());
    if (stopAddress.isEmpty()) {
        setErrorText(QStringLiteral("Set a Stop/Step group address for ") + subject() + QStringLiteral("."));
        co_return;
    }
    QPointer<ShutterPopup> self(this);
    GatewayClient &client = m_client;
    const QString dpt = QStringLiteral("1.010");
    const QJsonValue value(true);
    try {
        co_await writeKnxAccepted(client, dpt, stopAddress, value);
    } catch (...) {
        // Stop keeps no busy state, so it can be pressed again while a write is out. The failure
        // is read inside the handler and shown only if the popup is still open.
        const ControlFailure failure = currentControlFailure();
        if (self)
            showFailure(failure);
    }
}

QCoro::Task<> ShutterPopup::sendPosition(double position)
{
    const QString valueAddress = m_object.valueAddress().value_or(QString());
    // Without a value address nothing is sent and no error is shown.
    if (valueAddress.isEmpty())
        co_return;
    // Each call takes a new serial, and only the newest write may roll the view back. If write 1
    // fails after write 2 has gone out, m_serial is 2, so the error shows but the position from
    // write 2 stays.
    const quint64 serial = ++m_serial;
    QPointer<ShutterPopup> self(this);
    GatewayClient &client = m_client;
    const QString dpt = QStringLiteral("5.001");
    const double target = std::clamp(position, 0.0, 100.0);
    // DPT 5.001 is sent here as a whole percent: 42.6 goes out as 43.
    const QJsonValue value(int(std::lround(target)));
    std::optional<ControlFailure> failure;
    try {
        co_await writeKnxAccepted(client, dpt, valueAddress, value);
    } catch (...) {
        failure = currentControlFailure();
    }
    if (!self)
        co_return;
    if (!failure) {
        // Any accepted write becomes the fallback, even one older than the newest.
        m_confirmed = target;
        co_return;
    }
    showFailure(*failure);
    if (serial == m_serial) {
        m_position = m_confirmed;
        refresh();
    }
}

} // namespace tamsorel
