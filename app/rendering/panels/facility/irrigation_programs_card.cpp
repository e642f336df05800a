/*
 * Lists the configured watering programs in a card whose header has an "Edit schedule" button,
 * re-emitted as editRequested. showConfig rebuilds a row layout from the config's schedules: one
 * row per schedule, or a "No programs configured" line when there are none. A row's Start button
 * emits startRequested with the schedule's id only when that schedule is enabled, and disabled
 * rows are drawn at half opacity.
 */
#include "rendering/panels/facility/irrigation_programs_card.h"

#include "rendering/panels/blocks/power_panel_button.h"
#include "rendering/panels/blocks/power_panel_style.h"
#include "rendering/panels/blocks/power_panel_text.h"
#include "rendering/panels/facility/facility_widgets.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tamsorel {

IrrigationProgramsCard::IrrigationProgramsCard(QWidget *parent) : PowerPanelCard({}, {}, parent)
{
    auto *head = new QHBoxLayout;
    head->addWidget(facility_ui::text(QStringLiteral("Programs"), 17, power_style::kText, QFont::DemiBold), 1);
    auto *edit = new PowerPanelButton(QStringLiteral("Edit schedule"));
    edit->setObjectName(QStringLiteral("irrigation-edit-schedule"));
    edit->setTone(power_style::kTeal);
    connect(edit, &QAbstractButton::clicked, this, &IrrigationProgramsCard::editRequested);
    head->addWidget(edit);
    body()->addLayout(head);
    m_rows = new QVBoxLayout;
    m_rows->setSpacing(10);
    body()->addLayout(m_rows);
    body()->addStretch(1);
}

void IrrigationProgramsCard::showConfig(const WateringManagerConfig &config)
{
    // Skips the rebuild when the schedules and total duration match the last ones shown. The
    // row-count test forces at least one build, because every build leaves either a row or the
    // empty-list line behind.
    if (config.schedules() == m_shown && config.totalDurationMinutes() == m_totalMinutes && m_rows->count() > 0)
        return;
    m_shown = config.schedules();
    m_totalMinutes = config.totalDurationMinutes();
    facility_ui::clearLayout(m_rows);
    if (m_shown.isEmpty()) {
        m_rows->addWidget(facility_ui::text(QStringLiteral("No programs configured"), 14, power_style::kFaint));
        return;
    }
    for (int i = 0; i < m_shown.size(); ++i) {
        const WateringSchedule &schedule = m_shown.at(i);
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("irrigation-program-") + QString::number(i));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(facility_ui::text(schedule.name(), 16, power_style::kText, QFont::DemiBold));
        // Every row shows the config-wide total duration rather than a per-schedule length: with a
        // total of 45 the line reads the start time, "45 mins", then the formatted days.
        texts->addWidget(facility_ui::text(schedule.startTime() + QStringLiteral(" · ")
                + QString::number(m_totalMinutes) + QStringLiteral(" mins · ") + schedule.formattedDays(),
            13, power_style::kFaint));
        line->addLayout(texts, 1);
        line->setAlignment(texts, Qt::AlignVCenter);
        auto *start = new PowerPanelButton(QStringLiteral("Start"));
        start->setObjectName(QStringLiteral("irrigation-program-start"));
        start->setMinimumSize(96, 48);
        start->setTone(schedule.enabled() ? power_style::kTeal : power_style::kFaint);
        if (schedule.enabled()) {
            const QString id = schedule.id();
            // The id is captured by value, so the click still names its schedule after m_shown is
            // replaced.
            connect(start, &QAbstractButton::clicked, this, [this, id] { Q_EMIT startRequested(id); });
        }
        line->addWidget(start);
        if (!schedule.enabled()) {
            // Parented to the row, so the row owns the effect.
            auto *fade = new QGraphicsOpacityEffect(row);
            fade->setOpacity(0.5);
            row->setGraphicsEffect(fade);
        }
        m_rows->addWidget(row);
    }
}

} // namespace tamsorel
