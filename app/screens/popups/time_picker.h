#pragma once

#include <QTimer>
#include <QWidget>

namespace tamsorel {

// A clock time set with the finger alone: arrows above and below the hour
// and the minute step them (held, they run on), and dragging a number up
// or down rolls it. No keyboard is needed on a wall panel.
class TimePicker final : public QWidget {
    Q_OBJECT
public:
    enum class Part { Hour, Minute };

    explicit TimePicker(const QString &time = QStringLiteral("00:00"), QWidget *parent = nullptr);

    // "HH:MM".
    QString time() const;
    // A text that is not a time is ignored.
    void setTime(const QString &time);
    // Wraps around: 23 + 1 is 0, minute 0 − 1 is 59.
    void step(Part part, int delta);

    QSize sizeHint() const override { return {kWidth, kHeight}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr int kWidth = 128;
    static constexpr int kHeight = 96;

Q_SIGNALS:
    void timeChanged(const QString &time);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    // A press that never sees its release (the row went) stops repeating.
    void hideEvent(QHideEvent *event) override;

private:
    enum class Zone { None, Up, Digits, Down };
    Part partAt(qreal x) const;
    Zone zoneAt(qreal y) const;
    QRectF columnRect(Part part) const;
    void repeat();

    int m_hour = 0;
    int m_minute = 0;
    Part m_pressedPart = Part::Hour;
    Zone m_pressedZone = Zone::None;
    qreal m_dragOrigin = 0;
    int m_dragSteps = 0;
    int m_repeats = 0;
    QTimer m_repeat;
};

} // namespace tamsorel
