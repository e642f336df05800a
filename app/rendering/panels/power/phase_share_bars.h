#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

#include <optional>

namespace tamsorel {

// Each phase's share of a three-phase load, side by side: "L1 share", a thin
// bar in the phase's colour, and the percentage with the load.
class PhaseShareBars : public QWidget {
    Q_OBJECT
public:
    struct Share {
        QString label;
        QColor color;
        double fraction = 0;
        QString text;

        bool operator==(const Share &other) const = default;
    };

    explicit PhaseShareBars(QWidget *parent = nullptr);

    // The shares of the phase loads (missing ones count 0); none when the
    // loads add up to nothing.
    static QList<Share> sharesOf(const QList<std::optional<double>> &loads, const QList<QColor> &colors);

    void setShares(const QList<Share> &shares);
    const QList<Share> &shares() const { return m_shares; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<Share> m_shares;
    QFont m_labelFont;
    QFont m_textFont;
};

} // namespace tamsorel
