#pragma once

#include <QWidget>

namespace tamsorel {

// One reading in a tile 140 pixels wide: the label, faint, above the value.
class PowerPanelReadout : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 140;
    static constexpr int kHeight = 46;

    explicit PowerPanelReadout(QWidget *parent = nullptr);

    void setReading(const QString &label, const QString &value);
    QString label() const { return m_label; }
    QString value() const { return m_value; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
    QString m_value;
    QFont m_labelFont;
    QFont m_valueFont;
};

} // namespace tamsorel
