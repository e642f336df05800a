/*
 * Makers that return new, parentless widgets styled from power_style; the caller adds each to a
 * layout, which gives it a parent. caption, text and number differ only in font, weight and
 * colour.
 */
#include "rendering/panels/facility/facility_widgets.h"

#include "rendering/panels/blocks/power_panel_button.h"
#include "rendering/panels/blocks/power_panel_card.h"
#include "rendering/panels/blocks/power_panel_style.h"
#include "rendering/panels/blocks/power_panel_text.h"

#include <QHBoxLayout>

namespace tamsorel::facility_ui {

PowerPanelText *caption(const QString &text)
{
    return new PowerPanelText(text, power_style::labelFont(12, QFont::DemiBold), power_style::kFaint);
}

PowerPanelText *text(const QString &text, double pixelSize, const QColor &color, QFont::Weight weight)
{
    return new PowerPanelText(text, power_style::labelFont(pixelSize, weight), color);
}

PowerPanelText *number(const QString &text, double pixelSize, const QColor &color)
{
    return new PowerPanelText(text, power_style::numberFont(pixelSize, QFont::Medium), color);
}

PowerPanelCard *subCard(const QString &title)
{
    auto *card = new PowerPanelCard(title);
    card->setFill(kSubCard);
    return card;
}

PowerPanelButton *roundButton(const QString &sign)
{
    auto *button = new PowerPanelButton(sign);
    button->setFont(power_style::numberFont(28, QFont::Medium));
    // 64x64 fixed, whatever the layout offers.
    button->setFixedSize(64, 64);
    return button;
}

QList<PowerPanelButton *> segments(const QStringList &labels, QHBoxLayout *row)
{
    QList<PowerPanelButton *> buttons;
    row->setSpacing(8);
    for (const QString &label : labels) {
        auto *button = new PowerPanelButton(label);
        // Checkable, with equal stretch so all segments share the row's width evenly.
        button->setCheckable(true);
        button->setMinimumHeight(52);
        button->setTone(power_style::kTeal);
        row->addWidget(button, 1);
        buttons.append(button);
    }
    return buttons;
}

void clearLayout(QLayout *layout)
{
    // takeAt(0) until it returns null empties the layout front to back; items without a widget,
    // such as stretches and spacers, are just deleted.
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            // Hidden at once, so the row disappears before the deferred delete runs.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

QWidget *divider()
{
    auto *line = new QWidget;
    line->setFixedHeight(1);
    // The background fill with the Window colour set below is what paints the line; without it the
    // widget would be transparent.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, power_style::kDivider);
    line->setPalette(palette);
    return line;
}

} // namespace tamsorel::facility_ui
