#pragma once

#include "models/watering_schedule.h"
#include "rendering/panels/facility/cover_dialog.h"

#include <QDialog>
#include <QList>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace tamsorel {

// The irrigation programs editor: every change (add, delete, enable, name,
// days, start time) is saved at once through `save`; the editor then shows
// the list the gateway saved, or keeps its own when the save was refused.
class ScheduleEditorDialog : public CoverDialog {
    Q_OBJECT
public:
    using Save = std::function<QCoro::Task<std::optional<QList<WateringSchedule>>>(QList<WateringSchedule>)>;
    using ShowDialog = std::function<void(QDialog *)>;

    ScheduleEditorDialog(QList<WateringSchedule> schedules, int totalMinutes, Save save, ShowDialog showDialog,
        QWidget *parent = nullptr);

    const QList<WateringSchedule> &schedules() const { return m_schedules; }
    // Saves `edited`; the editor follows the answer.
    void commit(QList<WateringSchedule> edited);
    // Opens the time picker of the row at `index`.
    void pickStartTime(int index);

private:
    QCoro::Task<> commitTask(QList<WateringSchedule> edited);
    void rebuild();
    QWidget *makeRow(int index);

    QList<WateringSchedule> m_schedules;
    int m_totalMinutes;
    Save m_save;
    ShowDialog m_showDialog;
    QVBoxLayout *m_rows;
};

} // namespace tamsorel
