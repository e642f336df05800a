/*
 * Computes and draws how a load splits across its phases. sharesOf turns optional phase loads into
 * labelled fractions of their sum. setShares stores such a list, hides the widget when it is empty
 * and repaints only when the list differs. paintEvent divides the width into equal slots, one per
 * share, each with a caption, a track with its filled part, and a text line.
 */
#include "rendering/panels/power/phase_share_bars.h"

#include "rendering/panels/blocks/power_panel_style.h"
#include "services/power/readout_format.h"

#include <QPainter>

#include <algorithm>

namespace tamsorel {

PhaseShareBars::PhaseShareBars(QWidget *parent)
    : QWidget(parent), m_labelFont(power_style::labelFont(12, QFont::Medium)),
      m_textFont(power_style::numberFont(14, QFont::Medium))
{
    setFixedHeight(56);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QList<PhaseShareBars::Share> PhaseShareBars::sharesOf(const QList<std::optional<double>> &loads,
    const QList<QColor> &colors)
{
    double sum = 0;
    for (const auto &load : loads)
        sum += load.value_or(0);
    // A zero or negative sum, or a NaN, leaves no shares, so setShares will hide the widget.
    if (!(sum > 0))
        return {};
    QList<Share> shares;
    for (qsizetype i = 0; i < loads.size(); ++i) {
        const double load = loads.at(i).value_or(0);
        // The clamp keeps a fraction within 0 to 1 when a phase load is negative. For example,
        // loads 3 and -1 sum to 2, giving 1.5 clamped to 1 and -0.5 clamped to 0. Loads 2, 1 and
        // missing give fractions 0.667, 0.333 and 0.
        const double fraction = std::clamp(load / sum, 0.0, 1.0);
        // colors.value(i) yields a default QColor when there are fewer colours than loads.
        shares.append({QStringLiteral("L") + QString::number(i + 1) + QStringLiteral(" share"), colors.value(i),
            fraction, formatRounded(fraction * 100) + QStringLiteral("% · ") + formatFixed(load, 3) + QStringLiteral(" kW")});
    }
    return shares;
}

void PhaseShareBars::setShares(const QList<Share> &shares)
{
    // An unchanged list returns early, so repeated refreshes with the same loads cause no repaint.
    if (shares == m_shares)
        return;
    m_shares = shares;
    setVisible(!shares.isEmpty());
    update();
}

void PhaseShareBars::paintEvent(QPaintEvent *)
{
    if (m_shares.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double gap = 16;
    // Example: a width of 300 with three shares gives slots of (300 - 32) / 3 ≈ 89.3, starting at
    // 0, 105.3 and 210.7.
    const double slot = (width() - gap * (m_shares.size() - 1)) / m_shares.size();
    for (qsizetype i = 0; i < m_shares.size(); ++i) {
        const Share &share = m_shares.at(i);
        const double left = i * (slot + gap);
        painter.setFont(m_labelFont);
        painter.setPen(power_style::kFaint);
        painter.drawText(QRectF(left, 0, slot, 18), Qt::AlignLeft | Qt::AlignVCenter, share.label);
        painter.setPen(Qt::NoPen);
        painter.setBrush(power_style::kTrack);
        // The full-width track is drawn first, then the coloured part over its left fraction.
        painter.drawRoundedRect(QRectF(left, 24, slot, 4), 2, 2);
        painter.setBrush(share.color);
        painter.drawRoundedRect(QRectF(left, 24, slot * share.fraction, 4), 2, 2);
        painter.setFont(m_textFont);
        painter.setPen(power_style::kText);
        painter.drawText(QRectF(left, 34, slot, 20), Qt::AlignLeft | Qt::AlignVCenter, share.text);
    }
}

} // namespace tamsorel
