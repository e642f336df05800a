#pragma once

#include <QWidget>

class QVariantAnimation;

namespace tamsorel {

// One line of text that runs to the left without end: the text, a gap and
// the text again, so that the second copy takes the first one's place when
// a cycle ends. Used where a status line may be longer than its space.
class Marquee final : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kGap = 56;
    static constexpr qreal kPixelsPerSecond = 45;

    explicit Marquee(QWidget *parent = nullptr);
    explicit Marquee(const QString &text, QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const { return m_text; }

    // One cycle moves the row by the text's width and the gap.
    int cycleDuration() const;
    // Where the row starts now, 0 or to the left of it.
    qreal offset() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void remeasure();
    qreal period() const { return m_textWidth + kGap; }

    QString m_text;
    qreal m_textWidth = 0;
    QVariantAnimation *m_cycle;
};

} // namespace tamsorel
