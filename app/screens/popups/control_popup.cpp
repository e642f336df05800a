/*
 * A modal dialog drawn as a dimmed backdrop with a centred, rounded card. The card holds a title
 * row, a scrolling body, an error line and an optional footer. The card is placed by hand:
 * placeCard sizes it from wantedCardHeight, capped at 90% of the dialog's height, and it is called
 * from resizeEvent and from relayout after error changes. Static helpers build labels and rows
 * that subclasses put into the body. openChild stacks another popup as a full-size overlay over
 * this one, and presses outside the card may close the dialog.
 */
#include "screens/popups/control_popup.h"

#include "models/smart_object.h"
#include "rendering/bundled_fonts.h"
#include "screens/popups/popup_button.h"
#include "screens/popups/popup_palette.h"
#include "screens/popups/popup_slider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace tamsorel {

namespace {
using namespace popup_palette;

constexpr int kScreenMargin = 16;
constexpr qreal kMaxHeightShare = 0.9;
constexpr int kCardPadding = 20;
constexpr int kSpacing = 14;

// The icon is painted in kText onto a transparent square, so only the icon shows on the card.
QPixmap iconPixmap(PopupIcon icon, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintPopupIcon(painter, icon, QRectF(0, 0, size, size), kText);
    return pixmap;
}
} // namespace

ControlPopup::ControlPopup(const QString &title, int maxWidth, QWidget *parent)
    : QDialog(parent), m_maxWidth(maxWidth)
{
    // Shown as an overlay inside the main window (RootNavigator::showOverlay):
    // a translucent window of its own would turn the dashboard black instead
    // of dimming it on a panel without a compositor.
    setAutoFillBackground(false);
    setModal(true);
    setFont(appFont());

    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, kText);
    palette.setColor(QPalette::Text, kText);
    palette.setColor(QPalette::Window, kCard);
    palette.setColor(QPalette::Base, kCard);
    setPalette(palette);

    // m_card does not fill itself; paintEvent draws the rounded card shape beneath it.
    m_card = new QWidget(this);
    m_card->setObjectName(QStringLiteral("popup-card"));
    m_cardLayout = new QVBoxLayout(m_card);
    m_cardLayout->setContentsMargins(kCardPadding, 14, kCardPadding, 16);
    m_cardLayout->setSpacing(10);

    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    m_titleIcon = new QLabel(m_card);
    m_titleIcon->hide();
    m_title = makeLabel(title, 18, QFont::DemiBold, kText, m_card);
    m_title->setObjectName(QStringLiteral("popup-title"));
    m_title->setTextFormat(Qt::PlainText);
    // With an Ignored horizontal policy the title's text width is not asked for, so the title
    // cannot widen the row. It takes whatever room is left beside the icon and the close button.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *close = new PopupButton(QString(), PopupButton::Shape::Round, m_card);
    close->setObjectName(QStringLiteral("popup-close"));
    close->setSymbol(PopupIcon::Close);
    close->setToolTip(QStringLiteral("Close"));
    connect(close, &QAbstractButton::clicked, this, &QDialog::reject);
    titleRow->addWidget(m_titleIcon);
    titleRow->addWidget(m_title, 1);
    titleRow->addWidget(close);
    m_cardLayout->addLayout(titleRow);

    // Made with no parent; setWidget below gives it to the scroll area.
    m_bodyWidget = new QWidget;
    m_bodyWidget->setAutoFillBackground(false);
    m_body = new QVBoxLayout(m_bodyWidget);
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(kSpacing);

    m_scroll = new QScrollArea(m_card);
    m_scroll->setObjectName(QStringLiteral("popup-scroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // Resizable, so the body follows the viewport width. With horizontal scrolling off, the body
    // only ever scrolls vertically.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setAutoFillBackground(false);
    m_scroll->setWidget(m_bodyWidget);
    m_scroll->verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:vertical { background: transparent; width: 6px; margin: 0; }"
                       "QScrollBar::handle:vertical { background: rgba(255, 255, 255, 70); border-radius: 3px;"
                       " min-height: 32px; }"
                       "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                       "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }"));
    m_bodyWidget->setAutoFillBackground(false);
    m_cardLayout->addWidget(m_scroll, 1);

    m_error = makeLabel(QString(), 12, QFont::Normal, kError, m_card);
    m_error->setObjectName(QStringLiteral("popup-error"));
    m_error->setWordWrap(true);
    m_error->setTextFormat(Qt::PlainText);
    m_error->hide();
    m_cardLayout->addWidget(m_error);
}

ControlPopup::~ControlPopup() = default;

QString ControlPopup::titleFor(const SmartObject &object, const QString &fallback)
{
    // A blank or whitespace-only label gives the fallback; any other label is used untrimmed.
    return object.label().trimmed().isEmpty() ? fallback : object.label();
}

QLabel *ControlPopup::makeLabel(const QString &text, int pixelSize, int weight, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = appFont();
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

QHBoxLayout *ControlPopup::pairRow(PopupButton *first, PopupButton *second)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    row->addWidget(first, 1);
    row->addWidget(second, 1);
    return row;
}

// The widgets and the layout are made without a parent. They get one when the caller adds
// row.layout to a layout on a widget. The slider gets the range and step passed in.
ControlPopup::StepSliderRow ControlPopup::stepSliderRow(double minimum, double maximum, double step)
{
    StepSliderRow row;
    row.minus = new PopupButton(QString(), PopupButton::Shape::Round);
    row.minus->setObjectName(QStringLiteral("level-minus"));
    row.minus->setSymbol(PopupIcon::Minus);
    row.plus = new PopupButton(QString(), PopupButton::Shape::Round);
    row.plus->setObjectName(QStringLiteral("level-plus"));
    row.plus->setSymbol(PopupIcon::Plus);
    row.slider = new PopupSlider(minimum, maximum, step);
    row.slider->setObjectName(QStringLiteral("level-slider"));
    row.layout = new QHBoxLayout;
    row.layout->setSpacing(6);
    row.layout->addWidget(row.minus);
    row.layout->addWidget(row.slider, 1);
    row.layout->addWidget(row.plus);
    return row;
}

// The caption sits above the given readout in a column to the left of ON and OFF, which share the
// rest of the row equally.
ControlPopup::OnOffRow ControlPopup::onOffRow(const QString &caption, QLabel *readout)
{
    auto *readoutColumn = new QVBoxLayout;
    readoutColumn->setSpacing(0);
    readoutColumn->addWidget(makeLabel(caption, 12, QFont::Normal, popup_palette::kFaintText));
    readoutColumn->addWidget(readout);
    OnOffRow row;
    row.on = new PopupButton(QStringLiteral("ON"), PopupButton::Shape::State);
    row.on->setObjectName(QStringLiteral("state-on"));
    row.off = new PopupButton(QStringLiteral("OFF"), PopupButton::Shape::State);
    row.off->setObjectName(QStringLiteral("state-off"));
    row.layout = new QHBoxLayout;
    row.layout->setSpacing(10);
    row.layout->addLayout(readoutColumn);
    row.layout->addWidget(row.on, 1);
    row.layout->addWidget(row.off, 1);
    return row;
}

void ControlPopup::setTitleIcon(PopupIcon icon)
{
    m_titleIcon->setPixmap(iconPixmap(icon, 20));
    // PopupIcon::None still sets a pixmap but hides the label, so it takes no room in the title
    // row.
    m_titleIcon->setVisible(icon != PopupIcon::None);
}

void ControlPopup::setTitleStyle(int pixelSize, int weight, const QColor &color)
{
    QFont font = m_title->font();
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    m_title->setFont(font);
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::WindowText, color);
    m_title->setPalette(palette);
}

QVBoxLayout *ControlPopup::footer()
{
    // Made on the first call only; later calls return the same layout.
    if (!m_footer) {
        m_footer = new QVBoxLayout;
        m_footer->setContentsMargins(0, 0, 0, 0);
        m_footer->setSpacing(kSpacing);
        // Below the error line, which then sits between the content and its buttons.
        m_cardLayout->insertLayout(m_cardLayout->indexOf(m_error) + 1, m_footer);
    }
    return m_footer;
}

QString ControlPopup::errorText() const
{
    return m_error->text();
}

void ControlPopup::setErrorText(const QString &text)
{
    // Skips the relayout when the text and its visibility already match, such as clearing an error
    // that is already hidden.
    if (text == m_error->text() && m_error->isVisible() == !text.isEmpty())
        return;
    m_error->setText(text);
    m_error->setVisible(!text.isEmpty());
    relayout();
}

void ControlPopup::setSessionExpiredHandler(std::function<void()> handler)
{
    m_sessionExpired = std::move(handler);
}

void ControlPopup::showFailure(const ControlFailure &failure)
{
    setErrorText(failure.text);
    // The session handler runs only for a failure marked expired, and only when a handler was set.
    if (failure.sessionExpired && m_sessionExpired)
        m_sessionExpired();
}

int ControlPopup::wantedCardHeight(int cardWidth) const
{
    const int inner = cardWidth - 2 * kCardPadding;
    const QMargins margins = m_cardLayout->contentsMargins();
    // The sum is the layout margins, 14 and 16, plus a fixed 44, then a spacing and the body at
    // the inner width. For a 400-wide card the inner width is 360, and a 200-high body gives 14 +
    // 16 + 44 + 10 + 200 = 284.
    int height = margins.top() + margins.bottom() + 44;
    // Height-for-width lets wrapped body text make the card taller.
    const int bodyHeight = m_body->hasHeightForWidth() ? m_body->heightForWidth(inner) : m_body->sizeHint().height();
    height += m_cardLayout->spacing() + bodyHeight;
    if (m_footer)
        height += m_cardLayout->spacing() + m_footer->sizeHint().height();
    // A visible error adds one spacing plus its wrapped height at the inner width; a hidden one
    // adds nothing.
    if (m_error->isVisible())
        height += m_cardLayout->spacing() + m_error->heightForWidth(inner);
    return height;
}

QSize ControlPopup::sizeHint() const
{
    // Asks for the widest card plus the 16-pixel screen margin on each side, so a maxWidth of 400
    // asks for 432.
    return {m_maxWidth + 2 * kScreenMargin, wantedCardHeight(m_maxWidth) + 2 * kScreenMargin};
}

void ControlPopup::relayout()
{
    // Before the first resize the dialog has no width; resizeEvent places the card then.
    if (width() > 0)
        placeCard();
}

void ControlPopup::placeCard()
{
    // The card is maxWidth wide, but never wider than the dialog less 16 on each side and never
    // below zero. In an 800 by 600 dialog with maxWidth 400, the card is 400 wide and the height
    // cap is 540. A wanted height of 284 centres the card at (200, 158).
    const int cardWidth = std::max(0, std::min(m_maxWidth, width() - 2 * kScreenMargin));
    const int maxHeight = int(height() * kMaxHeightShare);
    const int cardHeight = std::min(wantedCardHeight(cardWidth), maxHeight);
    m_card->setGeometry((width() - cardWidth) / 2, (height() - cardHeight) / 2, cardWidth, cardHeight);
    update();
}

void ControlPopup::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    placeCard();
    if (m_child)
        m_child->setGeometry(rect());
}

void ControlPopup::openChild(ControlPopup *child)
{
    // Only one child is open at a time. The old one is rejected, and the WA_DeleteOnClose set when
    // it opened deletes it.
    if (m_child)
        m_child->reject();
    m_child = child;
    // The Qt::Widget flag makes the child a plain child widget rather than a window, so it draws
    // inside this popup and covers it.
    child->setParent(this, Qt::Widget);
    child->setAttribute(Qt::WA_DeleteOnClose);
    child->setGeometry(rect());
    child->show();
    child->raise();
    child->setFocus();
}

void ControlPopup::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The backdrop fills the whole dialog first, then the card shape is painted at the card
    // widget's geometry.
    painter.fillRect(rect(), kBackdrop);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kCard);
    painter.drawRoundedRect(QRectF(m_card->geometry()), 10, 10);
}

void ControlPopup::mousePressEvent(QMouseEvent *event)
{
    // A press outside the card is taken here and never reaches QDialog. It closes the popup only
    // when closesOnBackdropTap() allows it.
    if (!m_card->geometry().contains(event->position().toPoint())) {
        if (closesOnBackdropTap())
            reject();
        return;
    }
    QDialog::mousePressEvent(event);
}

} // namespace tamsorel
