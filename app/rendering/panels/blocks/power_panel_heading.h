#pragma once

#include <QWidget>

namespace tamsorel {

// A panel's heading: the title in large type, a faint subtitle below it, and
// at the right an optional badge (a green dot and a word).
class PowerPanelHeading : public QWidget {
    Q_OBJECT
public:
    explicit PowerPanelHeading(const QString &title, QWidget *parent = nullptr);

    void setTitle(const QString &title);
    void setSubtitle(const QString &subtitle);
    void setBadge(const QString &badge);
    QString title() const { return m_title; }
    QString subtitle() const { return m_subtitle; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
    QString m_subtitle;
    QString m_badge;
    QFont m_titleFont;
    QFont m_subtitleFont;
    QFont m_badgeFont;
};

} // namespace tamsorel
