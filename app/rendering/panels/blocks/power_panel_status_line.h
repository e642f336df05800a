#pragma once

#include <QColor>
#include <QWidget>

namespace tamsorel {

// "Label: value" on one line: the label faint, the value semi-bold in the
// number face, in its own colour or white.
class PowerPanelStatusLine : public QWidget {
    Q_OBJECT
public:
    explicit PowerPanelStatusLine(const QString &label, QWidget *parent = nullptr);

    void setValue(const QString &value, const QColor &color = QColor());
    QString value() const { return m_value; }
    QColor color() const { return m_color; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
    QString m_value = QStringLiteral("--");
    QColor m_color;
    QFont m_labelFont;
    QFont m_valueFont;
};

} // namespace tamsorel
