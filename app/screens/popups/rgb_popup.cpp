/*
 * Controls a KNX RGB or RGBW lamp: a colour wheel with swatch sets hue and saturation, a stepped
 * slider sets brightness, an optional slider sets white, and a button switches power. The controls
 * stay hidden behind a spinner until load has read the white level from the gateway snapshot. Each
 * change updates m_color and the view at once. sendColor writes the three channels derived from
 * HSV, while sendWhite and sendPower write their own addresses. Each send confirms its state on
 * success, or rolls the shown values back to the last accepted ones on failure.
 */
#include "screens/popups/rgb_popup.h"

#include "screens/popups/color_swatch.h"
#include "screens/popups/color_wheel.h"
#include "screens/popups/popup_button.h"
#include "screens/popups/popup_color.h"
#include "screens/popups/popup_palette.h"
#include "screens/popups/popup_slider.h"
#include "screens/widgets/progress_ring.h"
#include "services/actions/color_conversions.h"
#include "services/actions/knx_snapshot_values.h"
#include "services/actions/object_actions_decision.h"
#include "services/actions/percent.h"
#include "services/gateway/gateway_client.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tamsorel {

using namespace popup_palette;

namespace {


QString percentText(double value)
{
    return QString::number(std::lround(value)) + QStringLiteral("%");
}

} // namespace

RgbPopup::RgbPopup(const SmartObject &object, GatewayClient &client, QWidget *parent)
    : ControlPopup(titleFor(object, QStringLiteral("RGB Lamp")), 380, parent), m_object(object), m_client(client)
{
    setObjectName(QStringLiteral("rgb-popup"));
    // Brightness starts from the object's display value, or 100 when it has none; white is
    // replaced once load finishes.
    m_color.brightness = object.displayValue() ? clampedPercent(*object.displayValue()) : 100;
    // Seeds the colour's last accepted state, so the first refused send has something to return
    // to.
    m_confirmedColor.reset(m_color);

    m_spinner = new ProgressRing(nullptr, 36);
    m_spinner->setObjectName(QStringLiteral("popup-loading"));
    m_spinner->setColor(kAccent);
    body()->addWidget(m_spinner, 0, Qt::AlignHCenter);

    m_controls = new QWidget;
    auto *controls = new QVBoxLayout(m_controls);
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(12);

    auto *wheelRow = new QHBoxLayout;
    wheelRow->setSpacing(16);
    m_wheel = new ColorWheel;
    m_wheel->setObjectName(QStringLiteral("rgb-wheel"));
    m_swatch = new ColorSwatch;
    m_swatch->setObjectName(QStringLiteral("rgb-swatch"));
    wheelRow->addStretch(1);
    wheelRow->addWidget(m_wheel);
    wheelRow->addWidget(m_swatch, 0, Qt::AlignVCenter);
    wheelRow->addStretch(1);
    controls->addLayout(wheelRow);

    const StepSliderRow brightnessRow = stepSliderRow(0, 100);
    m_brightnessSlider = brightnessRow.slider;
    m_brightnessLabel = makeLabel(QString(), 14, QFont::DemiBold, kText);
    m_brightnessLabel->setObjectName(QStringLiteral("rgb-brightness"));
    m_brightnessLabel->setMinimumWidth(40);
    // − RGB slider value +
    brightnessRow.layout->insertWidget(1, makeLabel(QStringLiteral("RGB"), 12, QFont::DemiBold, kFaintText));
    // Index 3 counts the RGB label just inserted at 1, which puts the percentage right after the
    // slider, as the comment above shows.
    brightnessRow.layout->insertWidget(3, m_brightnessLabel);
    controls->addLayout(brightnessRow.layout);

    // The white row exists only for lamps with a white channel; otherwise m_whiteSlider and
    // m_whiteLabel stay null, and refresh checks for that.
    if (object.hasWhiteChannel()) {
        m_whiteSlider = new PopupSlider(0, 100);
        m_whiteSlider->setObjectName(QStringLiteral("white-slider"));
        m_whiteSlider->setColor(Qt::white);
        m_whiteLabel = makeLabel(QString(), 14, QFont::DemiBold, kText);
        m_whiteLabel->setObjectName(QStringLiteral("rgb-white"));
        m_whiteLabel->setMinimumWidth(40);
        auto *whiteRow = new QHBoxLayout;
        whiteRow->setSpacing(6);
        whiteRow->addSpacing(50);
        whiteRow->addWidget(makeLabel(QStringLiteral("W"), 12, QFont::DemiBold, kFaintText));
        whiteRow->addWidget(m_whiteSlider, 1);
        whiteRow->addWidget(m_whiteLabel);
        whiteRow->addSpacing(50);
        controls->addLayout(whiteRow);
        // White moves only change what is shown; the level is sent on release.
        connect(m_whiteSlider, &PopupSlider::moved, this, [this](double value) {
            m_color.white = clampedPercent(value);
            refresh();
        });
        connect(m_whiteSlider, &PopupSlider::released, this,
                [this](double value) { sendWhite(clampedPercent(value)); });
    }

    m_power = new PopupButton(QString(), PopupButton::Shape::State);
    m_power->setObjectName(QStringLiteral("rgb-power"));
    auto *apply = new PopupButton(QStringLiteral("Apply"), PopupButton::Shape::State);
    apply->setObjectName(QStringLiteral("rgb-apply"));
    controls->addLayout(pairRow(m_power, apply));
    // Hidden until load clears the loading flag.
    m_controls->hide();
    body()->addWidget(m_controls);

    // Wheel pans only update the shown colour; the colour is sent when the pan ends, or when the
    // swatch or Apply is tapped.
    connect(m_wheel, &ColorWheel::panStarted, this, &RgbPopup::updateFromWheel);
    connect(m_wheel, &ColorWheel::panUpdated, this, &RgbPopup::updateFromWheel);
    connect(m_wheel, &ColorWheel::panEnded, this, [this] { sendColor(); });
    connect(m_swatch, &QAbstractButton::clicked, this, [this] { sendColor(); });
    connect(apply, &QAbstractButton::clicked, this, [this] { sendColor(); });
    connect(m_brightnessSlider, &PopupSlider::moved, this, [this](double value) {
        m_color.brightness = clampedPercent(value);
        refresh();
    });
    // The release stores the final brightness and sends the whole colour, since brightness is part
    // of every channel level.
    connect(m_brightnessSlider, &PopupSlider::released, this, [this](double value) {
        m_color.brightness = clampedPercent(value);
        refresh();
        sendColor();
    });
    connect(brightnessRow.minus, &QAbstractButton::clicked, this, [this] { stepBrightness(-1); });
    connect(brightnessRow.plus, &QAbstractButton::clicked, this, [this] { stepBrightness(1); });
    // The button toggles by brightness: any level above 0 counts as on, so a tap switches the lamp
    // off.
    connect(m_power, &QAbstractButton::clicked, this, [this] { sendPower(!(m_color.brightness > 0)); });
    refresh();
    // Started last, once every widget exists and refresh has shown the spinner.
    load();
}

RgbPopup::~RgbPopup() = default;

QString RgbPopup::subject(const QString &fallback) const
{
    return labelOr(m_object, fallback);
}

void RgbPopup::refresh()
{
    // The loading flag shows either the spinner or the controls, never both.
    m_spinner->setVisible(m_loading);
    m_controls->setVisible(!m_loading);
    m_wheel->setKnob(m_color.hue, m_color.saturation);
    m_swatch->setColor(rgb100Color(hsvToRgb100(m_color.hue, m_color.saturation, m_color.brightness)));
    // A slider being dragged keeps its own thumb; the labels follow the value either way.
    if (!m_brightnessSlider->isDragging())
        m_brightnessSlider->setValue(m_color.brightness);
    m_brightnessLabel->setText(percentText(m_color.brightness));
    if (m_whiteSlider) {
        if (!m_whiteSlider->isDragging())
            m_whiteSlider->setValue(m_color.white);
        m_whiteLabel->setText(percentText(m_color.white));
    }
    // ON/OFF follows brightness; there is no separate power state.
    const bool lit = m_color.brightness > 0;
    m_power->setText(lit ? QStringLiteral("ON") : QStringLiteral("OFF"));
    m_power->setSelected(lit);
}

QCoro::Task<> RgbPopup::load()
{
    QPointer<RgbPopup> self(this);
    GatewayClient &client = m_client;
    const QString whiteAddress = KnxSnapshotValues::readAddress(m_object.whiteFeedbackAddress(), m_object.whiteAddress());
    std::optional<double> white;
    std::optional<ControlFailure> failure;
    try {
        // The white level is the only value read here; a missing or failed read leaves it at 0.
        const QJsonObject snapshot = co_await client.fetchInitialSnapshot();
        white = KnxSnapshotValues(snapshot).number(whiteAddress);
    } catch (...) {
        failure = currentControlFailure();
    }
    // The popup may have been closed while the snapshot was being fetched.
    if (!self)
        co_return;
    m_color.white = clampedPercent(white.value_or(0));
    m_confirmedWhite.reset(m_color.white);
    m_loading = false;
    // A failed read is reported only when the lamp has a white channel; in either case the
    // controls are shown.
    if (failure && m_object.hasWhiteChannel())
        showFailure(ControlFailure{QStringLiteral("Could not read the current white level: ") + failure->text,
                                   failure->sessionExpired});
    refresh();
    // Lays out again because the controls have replaced the spinner and the popup's content size
    // has changed.
    relayout();
}

void RgbPopup::updateFromWheel(QPointF point)
{
    // Only hue and saturation come from the wheel; brightness stays as it is, and nothing is sent
    // until the pan ends.
    const HsvColor picked = wheelColorAt(point.x(), point.y(), ColorWheel::kSize);
    m_color.hue = picked.hue;
    m_color.saturation = picked.saturation;
    refresh();
}

void RgbPopup::stepBrightness(int direction)
{
    const double current = clampedPercent(m_color.brightness);
    // Steps by 5 within 0 to 100, so 97 goes to 100 and 3 goes to 0; each step is sent at once.
    m_color.brightness = direction < 0 ? std::max(current - 5, 0.0) : std::min(current + 5, 100.0);
    refresh();
    sendColor();
}

QCoro::Task<> RgbPopup::sendColor()
{
    // Channel levels in percent come from hue, saturation and brightness, and each is rounded to a
    // whole number before sending, so 49.6 becomes 50.
    const Rgb100 channels = hsvToRgb100(m_color.hue, m_color.saturation, m_color.brightness);
    const QString addresses[] = {m_object.redAddress().value_or(QString()), m_object.greenAddress().value_or(QString()),
                                 m_object.blueAddress().value_or(QString())};
    const double levels[] = {channels.red, channels.green, channels.blue};
    // The serial and a copy of the colour are taken before awaiting, so edits made while the
    // writes are in flight do not change what gets confirmed.
    const quint64 serial = m_confirmedColor.begin();
    const Color sent = m_color;
    QPointer<RgbPopup> self(this);
    GatewayClient &client = m_client;
    const QString dpt = QStringLiteral("5.001");
    // All channels at once, so the lamp changes colour in one step.
    std::vector<QCoro::Task<std::optional<ControlFailure>>> writes;
    for (int i = 0; i < 3; ++i) {
        // A channel without an address is skipped; the others are still sent.
        if (addresses[i].isEmpty())
            continue;
        const QString address = addresses[i];
        const QJsonValue level(int(std::lround(levels[i])));
        writes.push_back(attemptKnxWrite(client, dpt, address, level));
    }
    // With no channel address at all, nothing is sent and an error names the lamp that needs
    // setting up.
    if (writes.empty()) {
        setErrorText(QStringLiteral("Set RGB group addresses for ") + subject(QStringLiteral("RGB lamp")) +
                     QStringLiteral("."));
        co_return;
    }
    std::optional<ControlFailure> failure;
    // Every write is awaited even after one fails; only the first failure is kept and shown.
    for (auto &write : writes) {
        std::optional<ControlFailure> outcome = co_await std::move(write);
        if (outcome && !failure)
            failure = std::move(outcome);
    }
    if (!self)
        co_return;
    if (!failure) {
        m_confirmedColor.confirm(serial, sent);
        co_return;
    }
    showFailure(*failure);
    // The rollback restores hue, saturation and brightness but not white, which has its own
    // confirmed value.
    if (const auto back = m_confirmedColor.rollBackTo(serial)) {
        m_color.hue = back->hue;
        m_color.saturation = back->saturation;
        m_color.brightness = back->brightness;
        refresh();
    }
}

QCoro::Task<> RgbPopup::sendWhite(double value)
{
    // The level goes to the white address only; without one, an error is shown and nothing is
    // sent.
    const QString whiteAddress = m_object.whiteAddress().value_or(QString());
    if (whiteAddress.isEmpty()) {
        setErrorText(QStringLiteral("Set a white group address for ") + subject(QStringLiteral("RGBW lamp")) +
                     QStringLiteral("."));
        co_return;
    }
    // The slider's moves have already set the shown white; this send only tracks whether the
    // gateway accepts it.
    const quint64 serial = m_confirmedWhite.begin();
    QPointer<RgbPopup> self(this);
    GatewayClient &client = m_client;
    const QString dpt = QStringLiteral("5.001");
    const QJsonValue level(int(std::lround(value)));
    std::optional<ControlFailure> failure = co_await attemptKnxWrite(client, dpt, whiteAddress, level);
    if (!self)
        co_return;
    if (!failure) {
        m_confirmedWhite.confirm(serial, value);
        co_return;
    }
    showFailure(*failure);
    if (const auto back = m_confirmedWhite.rollBackTo(serial)) {
        m_color.white = *back;
        refresh();
    }
}

QCoro::Task<> RgbPopup::sendPower(bool on)
{
    // Switching on keeps the current level but makes it at least 1 %, so 0 becomes 1 and 60 stays
    // 60; switching off sets 0. The change shows before anything is sent.
    m_color.brightness = on ? std::max(m_color.brightness, 1.0) : 0.0;
    refresh();
    const QString groupAddress = m_object.groupAddress().value_or(QString());
    if (groupAddress.isEmpty()) {
        // Without a switching address, darkness is every channel at 0.
        co_await sendColor();
        co_return;
    }
    const quint64 serial = m_confirmedColor.begin();
    const Color sent = m_color;
    QPointer<RgbPopup> self(this);
    GatewayClient &client = m_client;
    // The switching address takes a 1.001 boolean, unlike the channels' 5.001 percentages.
    const QString dpt = QStringLiteral("1.001");
    const QJsonValue value(on);
    std::optional<ControlFailure> failure = co_await attemptKnxWrite(client, dpt, groupAddress, value);
    if (!self)
        co_return;
    if (!failure) {
        m_confirmedColor.confirm(serial, sent);
        co_return;
    }
    showFailure(*failure);
    if (const auto back = m_confirmedColor.rollBackTo(serial)) {
        // Only brightness is rolled back; hue and saturation are left as shown.
        m_color.brightness = back->brightness;
        refresh();
    }
}

} // namespace tamsorel
