#pragma once

#include "models/navigation_page.h"
#include "rendering/panel_theme.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QHBoxLayout;
class QLabel;
class QScrollArea;

namespace tamsorel {

class ClipartResolver;
class PanelSelector;

// What the header shows; the dashboard hands in a new one on every change.
struct DashboardHeaderState {
    std::optional<NavigationPage> topLevelPage;
    QList<NavigationPage> panels;
    QList<NavigationPage> subPages;
    QString currentPageId;
    PanelTheme theme;
};

// The strip above the page: the panel selector with its list, the sub-page
// tabs and the clock. It only reports choices; the dashboard navigates.
class DashboardHeader final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 62;

    explicit DashboardHeader(QWidget *parent = nullptr);
    ~DashboardHeader() override;

    void setClipart(std::shared_ptr<const ClipartResolver> resolver);
    void setState(const DashboardHeaderState &state);
    // The widget the panel list opens over; taps anywhere on it outside the
    // list close the list.
    void setOverlayHost(QWidget *host);

    bool isPanelListOpen() const { return !m_panelList.isNull(); }
    void openPanelList();
    void closePanelList();

    // "h:mm AM" in twelve-hour time, as the clock shows it.
    static QString clockText(const QTime &time);

Q_SIGNALS:
    void panelChosen(const QString &pageId);
    void subPageChosen(const QString &pageId);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuildTabs();
    void updateClock();

    std::shared_ptr<const ClipartResolver> m_resolver;
    DashboardHeaderState m_state;
    PanelSelector *m_selector = nullptr;
    QScrollArea *m_tabArea = nullptr;
    QWidget *m_tabs = nullptr;
    QHBoxLayout *m_tabLayout = nullptr;
    QLabel *m_clock = nullptr;
    QPointer<QWidget> m_overlayHost;
    QPointer<QWidget> m_panelList;
};

} // namespace tamsorel
