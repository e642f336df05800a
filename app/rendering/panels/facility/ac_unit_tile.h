#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QStaticText>

namespace tamsorel {

// One indoor unit in the AC manager's list: name and place, the room
// temperature and a state badge. The selected tile has a faint accent
// background and an accent bar on its left.
class AcUnitTile : public QAbstractButton {
    Q_OBJECT
public:
    struct Content {
        QString name;
        QString subtitle;
        QString temperature;
        QString badge;
        QColor badgeColor;

        bool operator==(const Content &) const = default;
    };

    explicit AcUnitTile(QWidget *parent = nullptr);

    void setContent(const Content &content);
    const Content &content() const { return m_content; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

    void resizeEvent(QResizeEvent *event) override;

private:
    Content m_content;
    bool m_selected = false;
    // The name and the place, elided and shaped once: a list of tiles
    // repaints with every status while these rarely change.
    QStaticText m_name;
    QStaticText m_subtitle;
    bool m_textsReady = false;
};

} // namespace tamsorel
