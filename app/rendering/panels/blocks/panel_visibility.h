#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace tamsorel {

// Whether a panel is really on screen. A full-screen panel lives in a
// graphics view's scene, where hiding the page (a settings dialog over the
// dashboard, a page sliding away) never reaches the panel itself: this
// follows the view too, so polling stops exactly while nobody can see it.
class PanelVisibility : public QObject {
    Q_OBJECT
public:
    explicit PanelVisibility(QWidget *panel);

    bool isShown() const { return m_shown; }

Q_SIGNALS:
    void shownChanged(bool shown);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchViews();
    void reassess();

    QWidget *m_panel;
    QList<QPointer<QWidget>> m_views;
    bool m_shown = false;
};

} // namespace tamsorel
