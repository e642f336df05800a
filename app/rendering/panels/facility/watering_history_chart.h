#pragma once

#include "services/facility/watering_status.h"

#include <QWidget>

namespace tamsorel {

// Minutes watered per day: one bar per history entry (seven empty ones when
// there is none), scaled to the largest day, its minutes above and its label
// below.
class WateringHistoryChart : public QWidget {
    Q_OBJECT
public:
    explicit WateringHistoryChart(QWidget *parent = nullptr);

    void setHistory(const QList<WateringHistoryEntry> &history);
    QSize sizeHint() const override;

    // A bar's height in pixels for `minutes` with the largest day `largest`.
    static double barHeight(double minutes, double largest);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<WateringHistoryEntry> m_history;
};

} // namespace tamsorel
