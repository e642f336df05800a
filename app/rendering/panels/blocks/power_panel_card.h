#pragma once

#include <QColor>
#include <QWidget>

class QVBoxLayout;

namespace tamsorel {

// A card of a power panel: a rounded, slightly lighter area with an optional
// title and a faint subtitle beside it; its content goes into body().
class PowerPanelCard : public QWidget {
    Q_OBJECT
public:
    explicit PowerPanelCard(const QString &title = {}, const QString &subtitle = {}, QWidget *parent = nullptr);

    QVBoxLayout *body() const { return m_body; }
    void setSubtitle(const QString &subtitle);
    QString subtitle() const { return m_subtitle; }
    // A card inside a card is filled a shade darker than the one it is on.
    void setFill(const QColor &fill);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
    QString m_subtitle;
    QColor m_fill;
    QFont m_titleFont;
    QFont m_subtitleFont;
    QVBoxLayout *m_body;
};

} // namespace tamsorel
