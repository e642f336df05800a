#pragma once

#include <QScrollArea>

class QVBoxLayout;

namespace tamsorel {

// The page of a power panel: the dark background, the margins, and one
// column of content at most `maxContentWidth` wide, centred, that scrolls
// when it is taller than the page.
class PowerPanelPage : public QScrollArea {
    Q_OBJECT
public:
    PowerPanelPage(int maxContentWidth, int margin, QWidget *parent = nullptr);

    QVBoxLayout *column() const { return m_column; }

private:
    QVBoxLayout *m_column;
};

} // namespace tamsorel
