/*
 * Keeps one Card child centred in the dialog, sized from m_cardSize clamped to the room available;
 * placeCard runs on construction, on setCardSize and on every resize, so the card follows both. As
 * a top-level window the dialog resizes itself to the card size and neither dims nor closes on
 * outside presses; embedded in a parent it paints a translucent black cover and rejects on presses
 * outside the card.
 */
#include "rendering/panels/facility/cover_dialog.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace tamsorel {

namespace {

constexpr int kMargin = 16;

// The card: a rounded area in the dialog's colour.
class Card : public QWidget {
public:
    explicit Card(const QColor &color) : m_color(color) { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        painter.drawRoundedRect(QRectF(rect()), 16, 16);
    }

private:
    QColor m_color;
};

} // namespace

CoverDialog::CoverDialog(QSize cardSize, const QColor &cardColor, QWidget *parent)
    : QDialog(parent), m_cardSize(cardSize), m_card(new Card(cardColor))
{
    m_card->setParent(this);
    resize(cardSize);
    placeCard();
}

void CoverDialog::setCardSize(QSize size)
{
    m_cardSize = size;
    // Only a top-level dialog is resized to the card; embedded, its own size is left unchanged and
    // only the card moves.
    if (isWindow())
        resize(size);
    placeCard();
}

void CoverDialog::placeCard()
{
    // Embedded, 16 px margins are kept on each side: in 800x480 with a 900x600 card, room is
    // 768x448 and the card lands at (16, 16) with that size. Each side is at least 1 px.
    const QSize room = isWindow() ? size() : size() - QSize(2 * kMargin, 2 * kMargin);
    const QSize card(std::max(1, std::min(m_cardSize.width(), room.width())),
        std::max(1, std::min(m_cardSize.height(), room.height())));
    m_card->setGeometry(QRect(QPoint((width() - card.width()) / 2, (height() - card.height()) / 2), card));
}

void CoverDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    placeCard();
}

void CoverDialog::paintEvent(QPaintEvent *)
{
    if (isWindow())
        return;
    QPainter painter(this);
    // Black at alpha 150 dims the page behind the card; a top-level dialog skips this because the
    // card fills it.
    painter.fillRect(rect(), QColor(0, 0, 0, 150));
}

void CoverDialog::mousePressEvent(QMouseEvent *event)
{
    // A press outside the card closes the dialog as rejected; presses on the card take the default
    // handling.
    if (!isWindow() && !m_card->geometry().contains(event->position().toPoint())) {
        reject();
        return;
    }
    QDialog::mousePressEvent(event);
}

} // namespace tamsorel
