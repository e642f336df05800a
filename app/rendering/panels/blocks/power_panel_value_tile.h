#pragma once

#include <QColor>
#include <QWidget>

namespace tamsorel {

class BusySpinner;

// A headline figure: an upper-case title above a value, with an optional
// coloured dot before the title, or a spinner in place of a value that is
// still loading.
class PowerPanelValueTile : public QWidget {
    Q_OBJECT
public:
    PowerPanelValueTile(const QString &title, double valueSize, bool card, QWidget *parent = nullptr);

    void setValue(const QString &value, const QColor &color = QColor());
    void setLoading(bool loading);
    void setDot(const QColor &dot);
    QString value() const { return m_value; }
    QColor valueColor() const { return m_color; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_title;
    QString m_value = QStringLiteral("--");
    QColor m_color;
    QColor m_dot;
    bool m_card;
    bool m_loading = false;
    QFont m_titleFont;
    QFont m_valueFont;
    BusySpinner *m_spinner;
};

} // namespace tamsorel
