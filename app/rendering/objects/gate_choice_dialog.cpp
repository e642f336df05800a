/*
 * Builds a dark card that asks which gate action to send. It holds a heading with the title and
 * one full-width button per action, each showing that action's symbol. Clicking a button emits
 * chosen with its action string and then accepts the dialog, so at most one choice is emitted.
 */
#include "rendering/objects/gate_choice_dialog.h"

#include "rendering/objects/gate_action_button.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace tamsorel {

namespace {

constexpr int kRowHeight = 56;

QIcon symbolIcon(GateIcon icon)
{
    // Symbols are painted white on a transparent 48 pixmap and shown at 24.
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintObjectSymbol(painter, QRectF(4, 4, 40, 40), gateSymbol(icon), Qt::white);
    return QIcon(pixmap);
}

} // namespace

GateChoiceDialog::GateChoiceDialog(const QString &title, const QList<GateButton> &buttons, QWidget *parent)
    : CoverDialog(QSize(320, 76 + int(buttons.size()) * (kRowHeight + 8)), QColor(0xFF2B2B2B), parent)
{
    setObjectName(QStringLiteral("gate-choice-dialog"));
    setWindowTitle(title);
    auto *layout = new QVBoxLayout(card());
    layout->setContentsMargins(20, 18, 20, 18);
    layout->setSpacing(8);
    auto *heading = new QLabel(title, card());
    heading->setStyleSheet(QStringLiteral("color: white; font-size: 18px; font-weight: 600;"));
    layout->addWidget(heading);
    for (const GateButton &button : buttons) {
        auto *entry = new QPushButton(symbolIcon(button.icon), button.text, card());
        // Each button's object name carries its action after "gate-choice-".
        entry->setObjectName(QStringLiteral("gate-choice-") + button.action);
        entry->setIconSize(QSize(24, 24));
        entry->setMinimumHeight(kRowHeight);
        entry->setCursor(Qt::PointingHandCursor);
        entry->setStyleSheet(QStringLiteral("QPushButton { color: white; font-size: 16px; text-align: left; "
                                            "padding-left: 14px; background: #3A3A3A; border: none; "
                                            "border-radius: 10px; } QPushButton:pressed { background: #505050; }"));
        // The action string is copied into the lambda so it does not refer to the loop's element.
        const QString action = button.action;
        connect(entry, &QPushButton::clicked, this, [this, action] {
            Q_EMIT chosen(action);
            accept();
        });
        layout->addWidget(entry);
    }
    layout->addStretch();
}

} // namespace tamsorel
