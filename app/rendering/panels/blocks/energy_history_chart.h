#pragma once

#include "services/power/energy_history.h"

#include <QWidget>

namespace tamsorel {

// Daily or monthly energy bars in a 110-pixel area: the energy above each
// bar, its label below. Without bars it shows one line of text instead: a
// configuration hint, "Loading..." or the chart's own empty text.
class EnergyHistoryChart : public QWidget {
    Q_OBJECT
public:
    static constexpr double kAreaHeight = 110;
    static constexpr double kBarHeight = 70;

    explicit EnergyHistoryChart(QWidget *parent = nullptr);

    void setBars(const QList<EnergyHistoryBar> &bars);
    // Shown when there are no bars.
    void setMessage(const QString &message);
    QString message() const { return m_message; }
    const QList<EnergyHistoryBar> &bars() const { return m_bars; }

    static double barHeight(double kwh, double scale);
    static double scaleOf(const QList<EnergyHistoryBar> &bars);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<EnergyHistoryBar> m_bars;
    QString m_message;
    QFont m_valueFont;
    QFont m_labelFont;
    QFont m_messageFont;
};

} // namespace tamsorel
