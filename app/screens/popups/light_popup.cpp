/*
 * Builds the light popup shared by several light types. A spinner shows until the starting state
 * is known, then a colour wheel or a white-temperature slider chosen by two mode buttons, a
 * swatch, and a brightness row with optional ± buttons. Every control edits one View, and refresh
 * pushes that View into all widgets, then calls refreshOwn and relayouts when the colour and white
 * boxes swap. start reads the state from live values when the reading's keys are bound and
 * otherwise fetches a gateway snapshot in load; apply seeds the confirmed-value tracker. run sends
 * a command and then either confirms the View it sent or rolls back.
 */
#include "screens/popups/light_popup.h"

#include "screens/popups/color_swatch.h"
#include "screens/popups/color_wheel.h"
#include "screens/popups/popup_button.h"
#include "screens/popups/popup_color.h"
#include "screens/popups/popup_palette.h"
#include "screens/popups/popup_slider.h"
#include "screens/widgets/progress_ring.h"
#include "services/gateway/gateway_client.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tamsorel {

using namespace popup_palette;

namespace {
double percent(double value)
{
    // NaN and infinities become 0, and everything else is clamped. For example, 150 gives 100 and
    // -3 gives 0.
    return std::isfinite(value) ? std::clamp(value, 0.0, 100.0) : 0.0;
}

PopupButton *roundButton(PopupIcon icon, const QString &name)
{
    auto *button = new PopupButton(QString(), PopupButton::Shape::Round);
    button->setObjectName(name);
    button->setSymbol(icon);
    return button;
}
} // namespace

LightPopup::LightPopup(const QString &title, const SmartObject &object, GatewayClient &client, Reading reading,
                       bool brightnessSteps, QWidget *parent)
    : ControlPopup(title, 380, parent), m_object(object), m_client(client), m_reading(std::move(reading))
{
    // Stays visible only while m_loading is set, as refresh shows.
    m_spinner = new ProgressRing(nullptr, 36);
    m_spinner->setObjectName(QStringLiteral("popup-loading"));
    m_spinner->setColor(kAccent);
    body()->addWidget(m_spinner, 0, Qt::AlignHCenter);

    m_controls = new QWidget;
    m_controlsLayout = new QVBoxLayout(m_controls);
    m_controlsLayout->setContentsMargins(0, 0, 0, 0);
    m_controlsLayout->setSpacing(10);

    // The mode buttons and the swatch stand beside the wheel, so the whole
    // popup fits a 480-pixel-high panel without scrolling.
    m_colorMode = new PopupButton(QStringLiteral("Color"), PopupButton::Shape::Pill);
    m_colorMode->setObjectName(QStringLiteral("mode-color"));
    m_whiteMode = new PopupButton(QStringLiteral("White"), PopupButton::Shape::Pill);
    m_whiteMode->setObjectName(QStringLiteral("mode-white"));
    m_swatch = new ColorSwatch;
    m_swatch->setObjectName(QStringLiteral("light-swatch"));
    auto *side = new QVBoxLayout;
    side->setSpacing(8);
    side->addWidget(m_colorMode);
    side->addWidget(m_whiteMode);
    side->addStretch(1);
    side->addWidget(m_swatch, 0, Qt::AlignHCenter);
    side->addStretch(1);

    m_colorBox = new QWidget;
    auto *colorLayout = new QHBoxLayout(m_colorBox);
    colorLayout->setContentsMargins(0, 0, 0, 0);
    m_wheel = new ColorWheel;
    m_wheel->setObjectName(QStringLiteral("light-wheel"));
    colorLayout->addWidget(m_wheel);

    m_whiteBox = new QWidget;
    // The height is fixed from the wheel's size constants, so swapping to the white view keeps the
    // row as tall.
    m_whiteBox->setFixedHeight(ColorWheel::kSize + 2 * ColorWheel::kMargin);
    auto *whiteLayout = new QVBoxLayout(m_whiteBox);
    whiteLayout->setContentsMargins(0, 0, 0, 0);
    whiteLayout->setSpacing(6);
    // The slider works in mired from 153 to 500, and the label beside it shows kelvin.
    m_temperature = new PopupSlider(153, 500);
    m_temperature->setObjectName(QStringLiteral("temperature-slider"));
    m_temperature->setColor(QColor(0xFF, 0xC8, 0x7A));
    auto *ends = new QHBoxLayout;
    ends->addWidget(makeLabel(QStringLiteral("Cool"), 12, QFont::DemiBold, kFaintText));
    ends->addStretch(1);
    ends->addWidget(makeLabel(QStringLiteral("Warm"), 12, QFont::DemiBold, kFaintText));
    whiteLayout->addStretch(1);
    m_temperatureLabel = makeLabel(QString(), 30, QFont::Bold, kText);
    m_temperatureLabel->setObjectName(QStringLiteral("light-temperature"));
    m_temperatureLabel->setAlignment(Qt::AlignHCenter);
    whiteLayout->addWidget(m_temperatureLabel);
    whiteLayout->addSpacing(8);
    whiteLayout->addWidget(m_temperature);
    whiteLayout->addLayout(ends);
    whiteLayout->addStretch(1);

    auto *top = new QHBoxLayout;
    top->setSpacing(14);
    top->addWidget(m_colorBox, 1);
    top->addWidget(m_whiteBox, 1);
    top->addLayout(side);
    m_controlsLayout->addLayout(top);

    m_brightness = new PopupSlider(0, 100);
    m_brightness->setObjectName(QStringLiteral("level-slider"));
    m_brightnessLabel = makeLabel(QString(), 14, QFont::DemiBold, kText);
    m_brightnessLabel->setObjectName(QStringLiteral("light-brightness"));
    m_brightnessLabel->setMinimumWidth(40);
    auto *brightnessRow = new QHBoxLayout;
    brightnessRow->setSpacing(6);
    // The ± buttons exist only when brightnessSteps is set. Otherwise they stay null and are
    // neither laid out nor connected.
    PopupButton *minus = brightnessSteps ? roundButton(PopupIcon::Minus, QStringLiteral("level-minus")) : nullptr;
    PopupButton *plus = brightnessSteps ? roundButton(PopupIcon::Plus, QStringLiteral("level-plus")) : nullptr;
    if (minus)
        brightnessRow->addWidget(minus);
    brightnessRow->addWidget(makeLabel(QStringLiteral("Brightness"), 12, QFont::DemiBold, kFaintText));
    brightnessRow->addWidget(m_brightness, 1);
    brightnessRow->addWidget(m_brightnessLabel);
    if (plus)
        brightnessRow->addWidget(plus);
    m_controlsLayout->addLayout(brightnessRow);
    // Hidden until refresh finds loading finished.
    m_controls->hide();
    body()->addWidget(m_controls);

    // The mode buttons only choose what is shown; the next command says it.
    connect(m_colorMode, &QAbstractButton::clicked, this, [this] {
        m_view.whiteMode = false;
        refresh();
    });
    connect(m_whiteMode, &QAbstractButton::clicked, this, [this] {
        m_view.whiteMode = true;
        refresh();
    });
    // Both the start and the updates of a pan only move the View's hue and saturation. The end of
    // the pan commits through colorChosen.
    connect(m_wheel, &ColorWheel::panStarted, this, &LightPopup::updateFromWheel);
    connect(m_wheel, &ColorWheel::panUpdated, this, &LightPopup::updateFromWheel);
    connect(m_wheel, &ColorWheel::panEnded, this, [this] { colorChosen(); });
    connect(m_swatch, &QAbstractButton::clicked, this, [this] { colorChosen(); });
    // Moving the slider only changes what is shown, while its release commits through
    // colorTempChosen. The brightness slider below works the same way.
    connect(m_temperature, &PopupSlider::moved, this, [this](double value) {
        m_view.colorTemp = value;
        refresh();
    });
    connect(m_temperature, &PopupSlider::released, this, [this](double value) {
        m_view.colorTemp = value;
        colorTempChosen();
    });
    connect(m_brightness, &PopupSlider::moved, this, [this](double value) {
        m_view.brightness = percent(value);
        refresh();
    });
    connect(m_brightness, &PopupSlider::released, this, [this](double value) {
        m_view.brightness = percent(value);
        brightnessChosen();
    });
    if (minus) {
        connect(minus, &QAbstractButton::clicked, this, [this] { brightnessStepped(-1); });
        connect(plus, &QAbstractButton::clicked, this, [this] { brightnessStepped(1); });
    }
}

LightPopup::~LightPopup() = default;

// Ignores the step here.
void LightPopup::brightnessStepped(int) {}

void LightPopup::start(const SystemValueMap &liveValues)
{
    // When the live values already hold the reading's keys, the state is applied at once and the
    // spinner never shows. Otherwise the spinner shows while load fetches a snapshot.
    if (hasBoundValues(m_object, m_reading.keys, liveValues)) {
        apply(m_reading.read(m_object, liveValues));
        return;
    }
    refresh();
    load();
}

void LightPopup::apply(const LightStartState &state)
{
    m_view.on = state.on;
    m_view.brightness = state.brightness;
    m_view.hue = state.color.hue;
    m_view.saturation = state.color.saturation;
    m_view.colorTemp = state.colorTemp;
    // The start state becomes the accepted one that a failed command rolls back to.
    m_confirmed.reset(m_view);
    m_loading = false;
    refresh();
    relayout();
}

QCoro::Task<> LightPopup::load()
{
    QPointer<LightPopup> self(this);
    GatewayClient &gateway = m_client;
    std::optional<ControlFailure> failure;
    SystemValueMap values;
    try {
        // On failure the values stay empty, yet apply still runs with what the reading makes of
        // them. The popup therefore leaves the spinner and then shows the error.
        const QJsonObject snapshot = co_await gateway.fetchInitialSnapshot();
        values = snapshotSystemValues(snapshot);
    } catch (...) {
        failure = currentControlFailure();
    }
    if (!self)
        co_return;
    apply(m_reading.read(m_object, values));
    if (failure)
        showFailure(ControlFailure{QStringLiteral("Could not read the light's state: ") + failure->text,
                                   failure->sessionExpired});
}

void LightPopup::refresh()
{
    m_spinner->setVisible(m_loading);
    m_controls->setVisible(!m_loading);
    m_colorMode->setSelected(!m_view.whiteMode);
    m_whiteMode->setSelected(m_view.whiteMode);
    // True when the boxes are about to swap. For example, with the colour box hidden and whiteMode
    // now false, the relayout afterwards fits the new view.
    const bool boxesChange = m_colorBox->isHidden() != m_view.whiteMode;
    m_colorBox->setVisible(!m_view.whiteMode);
    m_whiteBox->setVisible(m_view.whiteMode);
    m_swatch->setVisible(!m_view.whiteMode);
    m_wheel->setKnob(m_view.hue, m_view.saturation);
    m_swatch->setColor(rgb100Color(hsvToRgb100(m_view.hue, m_view.saturation, m_view.brightness)));
    if (!m_temperature->isDragging())
        m_temperature->setValue(m_view.colorTemp);
    // Kelvin is what people know a white by; the light takes mired.
    m_temperatureLabel->setText(QString::number(std::lround(1e6 / m_view.colorTemp / 50) * 50) + QStringLiteral(" K"));
    if (!m_brightness->isDragging())
        m_brightness->setValue(m_view.brightness);
    m_brightnessLabel->setText(QString::number(std::lround(m_view.brightness)) + QStringLiteral("%"));
    refreshOwn();
    if (boxesChange)
        relayout();
}

void LightPopup::updateFromWheel(QPointF point)
{
    // Maps the touch point to hue and saturation using the wheel's size; brightness is untouched.
    const HsvColor picked = wheelColorAt(point.x(), point.y(), ColorWheel::kSize);
    m_view.hue = picked.hue;
    m_view.saturation = picked.saturation;
    refresh();
}

QCoro::Task<> LightPopup::run(std::function<QCoro::Task<>()> send)
{
    const quint64 serial = m_confirmed.begin();
    // The View is captured before the await, so a success confirms exactly what was sent even if
    // the user has moved the controls since.
    const View sent = m_view;
    setErrorText(QString());
    refresh();
    QPointer<LightPopup> self(this);
    std::optional<ControlFailure> failure;
    try {
        co_await send();
    } catch (...) {
        failure = currentControlFailure();
    }
    if (!self)
        co_return;
    if (!failure) {
        m_confirmed.confirm(serial, sent);
        co_return;
    }
    showFailure(*failure);
    // When the tracker hands back a View, every control returns to it. When it hands back none,
    // the current View stays.
    if (const auto back = m_confirmed.rollBackTo(serial)) {
        m_view = *back;
        refresh();
    }
}

} // namespace tamsorel
