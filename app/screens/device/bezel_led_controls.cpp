/*
 * Shows the bezel LED switch, a note, a hidden error label and, while the LED is on, a row of
 * preset colour dots and a brightness slider. Every edit goes through change. change applies the
 * settings to the LED, shows the error label when apply fails, and saves them. It rebuilds the
 * options only when on/off or the colour changed. Settings start from what the LED has saved, or
 * from defaults when nothing loads.
 */
#include "screens/device/bezel_led_controls.h"

#include "screens/app_theme.h"
#include "screens/device/device_switch.h"
#include "screens/popups/popup_slider.h"
#include "services/device/bezel_led.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace tamsorel {

namespace {

// A round preset swatch. Each RGB channel of the preset is either fully on or fully off, and the
// selected dot gets a thicker white ring.
class ColorDot final : public QAbstractButton {
public:
    ColorDot(const BezelLedPreset &preset, bool selected, QWidget *parent)
        : QAbstractButton(parent),
          m_color(preset.red ? 255 : 0, preset.green ? 255 : 0, preset.blue ? 255 : 0),
          m_selected(selected)
    {
        setObjectName(QStringLiteral("device-led-color-") + preset.id);
        setToolTip(preset.label);
        setAccessibleName(preset.label);
        setFixedSize(36, 36);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(m_color);
        painter.setPen(m_selected ? QPen(Qt::white, 3) : QPen(QColor(255, 255, 255, 60), 1));
        // The inset keeps half the pen width inside the widget (3 px pen gives 1.5, 1 px gives
        // 0.5), so the ring is not clipped at the edge.
        const double inset = m_selected ? 1.5 : 0.5;
        painter.drawEllipse(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
    }

private:
    QColor m_color;
    bool m_selected;
};

} // namespace

BezelLedControls::BezelLedControls(BezelLed &led, QWidget *parent)
    : QWidget(parent), m_led(led), m_settings(led.loadSettings().value_or(BezelLedSettings{}))
{
    setObjectName(QStringLiteral("device-bezel-led"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_switch = new DeviceSwitch(this);
    m_switch->setObjectName(QStringLiteral("device-led-switch"));
    m_switch->setChecked(m_settings.enabled);
    layout->addWidget(deviceRow(QStringLiteral("Bezel LED"), m_switch, this));
    auto *note = new QLabel(QStringLiteral("Works only on Tamsorel brand displays that have a bezel LED."), this);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(AppTheme::dark().onSurfaceVariant.name()));
    layout->addWidget(note);
    m_error = new QLabel(QStringLiteral("The display did not accept the LED command."), this);
    m_error->setObjectName(QStringLiteral("device-led-error"));
    m_error->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::dark().error.name()));
    m_error->hide();
    layout->addWidget(m_error);
    connect(m_switch, &QAbstractButton::clicked, this, [this](bool on) {
        BezelLedSettings next = m_settings;
        next.enabled = on;
        change(next);
    });
    rebuildOptions();
}

void BezelLedControls::change(const BezelLedSettings &settings)
{
    // A brightness-only change does not rebuild, so the slider being dragged is not deleted under
    // the finger. On/off and colour changes rebuild, since they change which widgets exist or
    // which dot is selected.
    const bool reshape = settings.enabled != m_settings.enabled || settings.color != m_settings.color;
    m_settings = settings;
    // Keeps the switch in step when change is called from outside rather than by the switch
    // itself.
    m_switch->setChecked(settings.enabled);
    // The error label reflects only the latest apply, and the settings are saved even when apply
    // fails.
    m_error->setVisible(!m_led.apply(settings));
    m_led.saveSettings(settings);
    if (reshape)
        rebuildOptions();
}

void BezelLedControls::rebuildOptions()
{
    // Deleting a null pointer does nothing, so the first call needs no check.
    delete m_options;
    m_options = nullptr;
    if (!m_settings.enabled)
        return;
    m_options = new QWidget(this);
    auto *layout = new QVBoxLayout(m_options);
    layout->setContentsMargins(0, 6, 0, 0);
    auto *colors = new QWidget(m_options);
    auto *row = new QHBoxLayout(colors);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    // The dot to mark is chosen by comparing preset ids with the id that bezelLedPresetById
    // returns for the stored colour, not with the raw setting.
    const QString selected = bezelLedPresetById(m_settings.color).id;
    for (const BezelLedPreset &preset : bezelLedPresets()) {
        auto *dot = new ColorDot(preset, preset.id == selected, colors);
        // Copied, so the lambda holds the id itself rather than a reference into the preset list.
        const QString id = preset.id;
        connect(dot, &QAbstractButton::clicked, this, [this, id] {
            BezelLedSettings next = m_settings;
            next.color = id;
            change(next);
        });
        row->addWidget(dot);
    }
    row->addStretch(1);
    layout->addWidget(colors);

    auto *brightness = new QWidget(m_options);
    auto *brightnessRow = new QHBoxLayout(brightness);
    brightnessRow->setContentsMargins(0, 0, 0, 0);
    brightnessRow->addWidget(new QLabel(QStringLiteral("Brightness"), brightness));
    auto *slider = new PopupSlider(1, 15, 1, brightness);
    slider->setObjectName(QStringLiteral("device-led-brightness"));
    slider->setValue(m_settings.brightness);
    auto *value = new QLabel(QString::number(m_settings.brightness), brightness);
    value->setFixedWidth(32);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    brightnessRow->addWidget(slider, 1);
    brightnessRow->addWidget(value);
    connect(slider, &PopupSlider::moved, this, [this, value](double level) {
        BezelLedSettings next = m_settings;
        next.brightness = int(std::lround(level));
        // Several slider values round to the same step (7.2 and 6.8 both give 7). Equal settings
        // are skipped, so the LED is not applied and saved again for each one.
        if (next == m_settings)
            return;
        value->setText(QString::number(next.brightness));
        change(next);
    });
    layout->addWidget(brightness);
    // Appended to the constructor's outer layout, below the error label, each time the options are
    // rebuilt.
    static_cast<QVBoxLayout *>(this->layout())->addWidget(m_options);
}

} // namespace tamsorel
