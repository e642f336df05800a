/*
 * Places a NetworkMonitorPanel over the whole object, configured from the object's settings, and
 * passes each new "network:summary" value on to it, which makes the panel read the gateway again.
 */
#include "rendering/panels/facility/network_tree_widget.h"

#include "rendering/panel_theme.h"
#include "rendering/panels/facility/network_monitor_panel.h"
#include "services/live/system_values.h"
#include "services/power/field_binding.h"

namespace tamsorel {

NetworkTreeWidget::NetworkTreeWidget(const SmartObject &object, const CanvasServices &services, double textFactor,
    QWidget *parent)
    : ObjectWidget(object, textFactor, parent), m_services(services)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    NetworkMonitorOptions options;
    options.title = object.showLabel() ? object.label().trimmed() : QString();
    // The log shows unless "networkShowLog" is exactly false.
    options.showLog = object.rawJson().value(QStringLiteral("networkShowLog")) != QJsonValue(false);
    options.textColor = resolveTextColor(this, object.textColor());
    // Scale relative to the default size 15: a font size of 18 gives 1.2.
    options.textScale = object.fontSize().value_or(15) / 15.0;
    options.fontFamily = object.fontFamily();
    options.summaryValue = summaryValue();
    m_panel = new NetworkMonitorPanel(services.client, options, services.showDialog, this);
    // Kept at the full rect here and again on every resize.
    m_panel->setGeometry(rect());
    if (m_services.systemValues)
        connect(m_services.systemValues.get(), &SystemValues::changed, this,
            [this] { m_panel->setSummaryValue(summaryValue()); });
}

QString NetworkTreeWidget::summaryValue() const
{
    const auto value = m_services.systemValues
        ? resolveSystemValueRaw(m_services.systemValues->map(), QStringLiteral("network:summary"))
        : std::nullopt;
    // Empty when there is no value, unlike the status widget's fallback text.
    return value ? textFromValue(*value) : QString();
}

void NetworkTreeWidget::resizeEvent(QResizeEvent *event)
{
    ObjectWidget::resizeEvent(event);
    m_panel->setGeometry(rect());
}

} // namespace tamsorel
