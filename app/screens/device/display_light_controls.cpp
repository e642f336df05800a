/*
 * Shows the room's light level and the auto-dim switch for a DisplayLight that it does not own.
 * The level label follows the light's lux signal, and a tap on the switch goes to setAutoDim. Show
 * and hide events pair retain with release on the light. m_retaining gives each retain exactly one
 * release, and the destructor makes the last release if the widget is destroyed while shown.
 */
#include "screens/device/display_light_controls.h"

#include "screens/app_theme.h"
#include "screens/device/device_switch.h"
#include "services/device/display_light.h"

#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace tamsorel {

DisplayLightControls::DisplayLightControls(DisplayLight &light, QWidget *parent)
    : QWidget(parent), m_light(light)
{
    setObjectName(QStringLiteral("device-display-light"));
    const AppTheme theme = AppTheme::dark();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *box = new QWidget(this);
    box->setObjectName(QStringLiteral("device-light-level-box"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("QWidget#device-light-level-box { background: %1; border-radius: 12px; }")
                           .arg(theme.surfaceContainer.name()));
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->addWidget(new QLabel(QStringLiteral("Light level"), box));
    m_level = new QLabel(luxText(light.lastLux()), box);
    m_level->setObjectName(QStringLiteral("device-light-level"));
    m_level->setStyleSheet(QStringLiteral("font-size: 22px; font-weight: 600;"));
    boxLayout->addWidget(m_level);
    layout->addWidget(box);

    m_switch = new DeviceSwitch(this);
    m_switch->setObjectName(QStringLiteral("device-auto-dim"));
    // The switch starts from the saved setting. setChecked does not emit clicked, so this does not
    // write the setting back.
    m_switch->setChecked(light.loadEnabled());
    layout->addWidget(deviceRow(QStringLiteral("Dim the screen in the dark"), m_switch, this));
    auto *note = new QLabel(QStringLiteral("The screen follows the light in the room, down to 10% when it is dark. "
                                           "Works only on Tamsorel brand displays that have a light sensor."),
                            this);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(theme.onSurfaceVariant.name()));
    layout->addWidget(note);

    connect(&light, &DisplayLight::lux, this, [this](double lux) { m_level->setText(luxText(lux)); });
    // clicked fires on user taps (or click()), not on programmatic checks, so only the user
    // changes auto-dim.
    connect(m_switch, &QAbstractButton::clicked, this, [this](bool on) { m_light.setAutoDim(on); });
}

DisplayLightControls::~DisplayLightControls()
{
    if (m_retaining)
        m_light.release();
}

QString DisplayLightControls::luxText(std::optional<double> lux)
{
    // Rounds to the nearest whole lux, so 12.6 gives "13 lux"; with no reading yet the text is
    // "--".
    return lux ? QString::number(std::lround(*lux)) + QStringLiteral(" lux") : QStringLiteral("--");
}

void DisplayLightControls::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The flag stops a second show event, without a hide between, from retaining twice.
    if (!m_retaining) {
        m_retaining = true;
        m_light.retain();
    }
}

void DisplayLightControls::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (m_retaining) {
        m_retaining = false;
        m_light.release();
    }
}

} // namespace tamsorel
