#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

class QHBoxLayout;
class QLayout;
class QVBoxLayout;
class QWidget;

namespace tamsorel {

class PowerPanelButton;
class PowerPanelCard;
class PowerPanelText;

// Small makers the AC, irrigation and network panels share, on top of the
// power panels' blocks.
namespace facility_ui {

inline const QColor kSubCard = QColor::fromRgba(0xFF1F2325);

// An upper-case caption in faint letters.
PowerPanelText *caption(const QString &text);
PowerPanelText *text(const QString &text, double pixelSize, const QColor &color, QFont::Weight weight = QFont::Normal);
PowerPanelText *number(const QString &text, double pixelSize, const QColor &color = QColor(255, 255, 255));
// A card on a card.
PowerPanelCard *subCard(const QString &title = {});
// A square button with a large sign ("−", "+"), as big as a fingertip.
PowerPanelButton *roundButton(const QString &sign);
// One segment per label in a row; returns them in order.
QList<PowerPanelButton *> segments(const QStringList &labels, QHBoxLayout *row);

// Empties a layout whose rows are rebuilt. The widgets go later, since the
// press that caused the rebuild may still be running inside one of them.
void clearLayout(QLayout *layout);
// A thin horizontal line.
QWidget *divider();

} // namespace facility_ui

} // namespace tamsorel
