/*
 * Shows one row per watering zone: its name, a state badge, its default minutes, a Start button
 * and an Enable/Disable toggle. showZones rebuilds the rows only when the zone list differs from
 * the last one; on every call it then rewrites each badge from the live status through
 * wateringZoneBadge. m_badges keeps the badge labels in zone order, so badge i belongs to zone i.
 * Start emits the zone's id and index only for enabled zones; the toggle emits its index for every
 * zone.
 */
#include "rendering/panels/facility/irrigation_zones_card.h"

#include "rendering/panels/blocks/power_panel_button.h"
#include "rendering/panels/blocks/power_panel_style.h"
#include "rendering/panels/blocks/power_panel_text.h"
#include "rendering/panels/facility/facility_widgets.h"
#include "services/facility/watering_logic.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tamsorel {

IrrigationZonesCard::IrrigationZonesCard(QWidget *parent) : PowerPanelCard(QStringLiteral("Zones"), {}, parent)
{
    m_rows = new QVBoxLayout;
    m_rows->setSpacing(8);
    body()->addLayout(m_rows);
    body()->addStretch(1);
}

void IrrigationZonesCard::rebuild(const QList<WateringZone> &zones)
{
    m_shown = zones;
    // m_built lets the first call build even when the list equals the empty default, so "No zones
    // configured" appears.
    m_built = true;
    // Cleared together with the rows, so no badge pointer from a previous build is kept.
    m_badges.clear();
    facility_ui::clearLayout(m_rows);
    if (zones.isEmpty()) {
        m_rows->addWidget(facility_ui::text(QStringLiteral("No zones configured"), 14, power_style::kFaint));
        return;
    }
    for (int i = 0; i < zones.size(); ++i) {
        const WateringZone &zone = zones.at(i);
        // Dividers go only between rows: three zones get two.
        if (i > 0) {
            m_rows->addWidget(facility_ui::divider());
        }
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("irrigation-zone-") + QString::number(i));
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(12);
        layout->addWidget(facility_ui::text(zone.name(), 16, power_style::kText, QFont::DemiBold), 1, Qt::AlignVCenter);
        auto *badge = facility_ui::text({}, 12, power_style::kFaint, QFont::Bold);
        badge->setObjectName(QStringLiteral("irrigation-zone-badge"));
        badge->setFixedWidth(90);
        m_badges.append(badge);
        layout->addWidget(badge, 0, Qt::AlignVCenter);
        auto *minutes = facility_ui::text(QString::number(zone.defaultTime()) + QStringLiteral(" mins"), 13,
            power_style::kFaint);
        minutes->setFixedWidth(70);
        layout->addWidget(minutes, 0, Qt::AlignVCenter);
        auto *start = new PowerPanelButton(QStringLiteral("Start"));
        start->setObjectName(QStringLiteral("irrigation-zone-start"));
        start->setMinimumSize(96, 48);
        start->setTone(zone.enabled() ? power_style::kTeal : power_style::kFaint);
        if (zone.enabled()) {
            const QString id = zone.id();
            // Listeners get both the id and the row's position in the list.
            connect(start, &QAbstractButton::clicked, this, [this, id, i] { Q_EMIT startRequested(id, i); });
        }
        layout->addWidget(start);
        auto *toggle = new PowerPanelButton(zone.enabled() ? QStringLiteral("Disable") : QStringLiteral("Enable"));
        toggle->setObjectName(QStringLiteral("irrigation-zone-toggle"));
        toggle->setMinimumSize(110, 48);
        toggle->setTone(zone.enabled() ? power_style::kRed : power_style::kGreen);
        // Wired for disabled zones too, which is how a zone is enabled again.
        connect(toggle, &QAbstractButton::clicked, this, [this, i] { Q_EMIT toggleRequested(i); });
        layout->addWidget(toggle);
        m_rows->addWidget(row);
    }
}

void IrrigationZonesCard::showZones(const QList<WateringZone> &zones, const WateringStatus &status)
{
    if (!m_built || zones != m_shown)
        rebuild(zones);
    // After a rebuild m_badges has one entry per zone in zones, so zones.at(i) stays in range; an
    // empty list leaves no badges and skips the loop.
    for (int i = 0; i < m_badges.size(); ++i) {
        const QString badge = wateringZoneBadge(zones.at(i), i, status);
        m_badges[i]->setText(badge);
        // RUNNING is green, ENABLED is teal, and any other badge text is red.
        m_badges[i]->setColor(badge == QStringLiteral("RUNNING") ? power_style::kGreen
                : badge == QStringLiteral("ENABLED")             ? power_style::kTeal
                                                                 : power_style::kRed);
    }
}

} // namespace tamsorel
