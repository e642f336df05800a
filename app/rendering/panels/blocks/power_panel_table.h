#pragma once

#include <QColor>
#include <QList>
#include <QStringList>
#include <QWidget>

namespace tamsorel {

// A small table of readings: faint upper-case headings, then rows whose
// first cell is a label with an optional coloured dot; a row may be set
// apart from the ones above by a divider.
class PowerPanelTable : public QWidget {
    Q_OBJECT
public:
    struct Row {
        QString label;
        QColor dot;
        QStringList cells;
        bool dividerBefore = false;

        bool operator==(const Row &other) const = default;
    };

    explicit PowerPanelTable(const QStringList &headings, QWidget *parent = nullptr);

    void setRows(const QList<Row> &rows);
    // Colours of the headings, in order; a missing or invalid one is faint.
    void setHeadingColours(const QList<QColor> &colours);
    const QList<Row> &rows() const { return m_rows; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int contentHeight() const;

    QStringList m_headings;
    QList<QColor> m_headingColours;
    QList<Row> m_rows;
    QFont m_headingFont;
    QFont m_labelFont;
    QFont m_valueFont;
};

} // namespace tamsorel
