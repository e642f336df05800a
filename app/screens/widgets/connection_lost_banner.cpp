/*
 * Builds the warning strip: a small white spinner and semi-bold white text, centred by a stretch
 * on each side, over an amber fill. The label starts with kText; setText replaces it, for example
 * with kStaleProjectText, and text reads it back.
 */
#include "connection_lost_banner.h"

#include "screens/widgets/progress_ring.h"

#include <QHBoxLayout>
#include <QLabel>

namespace tamsorel {

ConnectionLostBanner::ConnectionLostBanner(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("connection-lost-banner"));
    // Without autoFillBackground the palette's Window colour would not be painted behind the
    // children.
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor::fromRgba(0xFFB45309));
    setPalette(background);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 8, 16, 8);
    layout->setSpacing(10);
    layout->addStretch(1);
    auto *spinner = new ProgressRing(this, 14);
    spinner->setColor(Qt::white);
    spinner->setStrokeWidth(2);
    layout->addWidget(spinner);

    auto *label = new QLabel(kText, this);
    m_label = label;
    label->setObjectName(QStringLiteral("connection-lost-text"));
    QFont font = label->font();
    font.setPixelSize(13);
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    QPalette text = label->palette();
    text.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(text);
    layout->addWidget(label);
    layout->addStretch(1);
}

QString ConnectionLostBanner::text() const
{
    return m_label->text();
}

void ConnectionLostBanner::setText(const QString &text)
{
    m_label->setText(text);
}

} // namespace tamsorel
