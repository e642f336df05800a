#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

namespace tamsorel {

class PowerPanelReadout;

using ReadoutItems = QList<QPair<QString, QString>>;

// Readout tiles in order, wrapping into rows, 8 pixels apart. Its height
// follows its width, so it sits in any column.
class PowerPanelReadoutGrid : public QWidget {
    Q_OBJECT
public:
    explicit PowerPanelReadoutGrid(QWidget *parent = nullptr);

    // Keeps the tiles it has; only changed tiles repaint.
    void setItems(const ReadoutItems &items);
    // The value shown under a label; empty when there is no such tile.
    QString valueOf(const QString &label) const;
    QStringList labels() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int columnsFor(int width) const;
    void placeTiles();

    QList<PowerPanelReadout *> m_tiles;
};

} // namespace tamsorel
