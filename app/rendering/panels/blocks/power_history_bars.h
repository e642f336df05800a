#pragma once

#include <QList>
#include <QWidget>

namespace tamsorel {

// The recent-power strip: one bar per recent sample, left to right, in a
// 40-pixel strip; every bar keeps a 3 % stub so a zero reading still shows.
class PowerHistoryBars : public QWidget {
    Q_OBJECT
public:
    static constexpr double kHeight = 40;
    static inline const QString kEmptyText = QStringLiteral("No readings yet");

    explicit PowerHistoryBars(QWidget *parent = nullptr);

    // A scale ≤ 0 means the largest sample (at least 1).
    void setSamples(const QList<double> &samples, double scale);
    // Bar heights in pixels, for the samples and scale given.
    static QList<double> barHeights(const QList<double> &samples, double scale);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<double> m_samples;
    double m_scale = 0;
    QFont m_font;
};

} // namespace tamsorel
