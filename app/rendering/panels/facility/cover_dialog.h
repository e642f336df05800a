#pragma once

#include <QColor>
#include <QDialog>
#include <QSize>

namespace tamsorel {

// A dialog of the facility panels as the dashboard shows it over the page:
// it covers the screen, dims it, and holds a centred card of its own size (or
// smaller on a small panel; the content then scrolls or packs tighter). A tap
// beside the card closes it. Shown as a window of its own, it is the card.
class CoverDialog : public QDialog {
    Q_OBJECT
public:
    CoverDialog(QSize cardSize, const QColor &cardColor, QWidget *parent = nullptr);

    // The content goes in here.
    QWidget *card() const { return m_card; }
    void setCardSize(QSize size);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void placeCard();

    QSize m_cardSize;
    QWidget *m_card;
};

} // namespace tamsorel
