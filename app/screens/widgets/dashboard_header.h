#pragma once

#include "models/navigation_page.h"
#include "rendering/panel_theme.h"

#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QTimer;

namespace tamsorel {

class CallManager;
class CallStatusIcon;
class ClipartResolver;
class HeaderLogo;
class PanelSelector;
class ScrollingTabStrip;
class SettingsButton;

// What the header shows; the dashboard hands in a new one on every change.
struct DashboardHeaderState {
    std::optional<NavigationPage> topLevelPage;
    QList<NavigationPage> panels;
    QList<NavigationPage> subPages;
    QString currentPageId;
    PanelTheme theme;
    // Set by the gateway to flag the header; it then replaces the theme's colour.
    std::optional<QColor> warningColor;
    // The screen's system insets: the top one adds to the height, the larger
    // side one is kept clear on both sides.
    QMargins insets;
};

// The strip above the page: the panel selector with its list, the sub-page
// tabs, and on the right the logo, the intercom status, the clock and the
// settings button. It only reports choices; the dashboard acts on them.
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
    // The intercom status follows this manager; none shows it unavailable.
    void setCallManager(CallManager *manager);

    // The header's colour now: the warning colour while one is set.
    QColor backgroundColor() const;

    bool isPanelListOpen() const { return !m_panelList.isNull(); }
    void openPanelList();
    void closePanelList();

    // "h:mm AM" in twelve-hour time, as the clock shows it.
    static QString clockText(const QTime &time);

Q_SIGNALS:
    void panelChosen(const QString &pageId);
    void subPageChosen(const QString &pageId);
    void settingsRequested();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuildTabs();
    void updateClock();
    void applyColors();

    std::shared_ptr<const ClipartResolver> m_resolver;
    DashboardHeaderState m_state;
    PanelSelector *m_selector = nullptr;
    ScrollingTabStrip *m_tabs = nullptr;
    HeaderLogo *m_logo = nullptr;
    CallStatusIcon *m_callStatus = nullptr;
    QLabel *m_clock = nullptr;
    QTimer *m_clockTimer = nullptr;
    SettingsButton *m_settings = nullptr;
    QPointer<QWidget> m_overlayHost;
    QPointer<QWidget> m_panelList;
};

} // namespace tamsorel
