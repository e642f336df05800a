#pragma once

#include "services/graph/graph_view.h"

#include <QWidget>

#include <array>

class QAbstractButton;

namespace tamsorel {

// The row above a graph's plot: its title, the Day / Week / Month choice,
// and the date with the arrows that step it.
class GraphHeader : public QWidget {
    Q_OBJECT
public:
    explicit GraphHeader(QWidget *parent = nullptr);

    // Sizes follow the page's text factor.
    void setScale(double scale);
    void setTitle(const QString &title);
    void setView(GraphView view);
    void setDateLabel(const QString &label);

    QString title() const { return m_title; }
    QString dateLabel() const { return m_dateLabel; }

Q_SIGNALS:
    void viewChosen(tamsorel::GraphView view);
    // -1 for the previous period, +1 for the next.
    void stepped(int direction);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void arrange();
    QFont titleFont() const;
    QFont dateFont() const;

    double m_scale = 1;
    GraphView m_view = GraphView::Day;
    QString m_title;
    QString m_dateLabel;
    std::array<QAbstractButton *, 3> m_views{};
    QAbstractButton *m_previous = nullptr;
    QAbstractButton *m_next = nullptr;
    QRectF m_titleBox;
    QRectF m_dateBox;
};

} // namespace tamsorel
