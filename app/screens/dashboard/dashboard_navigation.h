#pragma once

#include "models/project_config.h"
#include "services/gateway/app_user.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace tamsorel {

// Where the dashboard is in the project: the page shown, the popup page over
// it and the pages left behind. Kept apart from the screen so the rules can
// be checked without drawing anything.
class DashboardNavigation {
public:
    static constexpr int kHistoryLimit = 30;

    static QStringList idsOf(const QList<NavigationPage> &pages);

    // The first sub-page that is not a popup page, else the first page.
    static std::optional<QString> defaultStartPageId(const ProjectConfig &project);
    // "<panel>/<sub-page>" by name, ignoring case, blanks around and every
    // "|"; none when the panel is unknown or has no sub-pages.
    static std::optional<QString> requestedStartPageId(const ProjectConfig &project, const QString &request);
    // Where inactivity returns to: none unless the user asked for it; the
    // user's page when it is no popup page (its first sub-page for a panel
    // that has one), else the default start page.
    static std::optional<QString> inactivityTargetPageId(const ProjectConfig &project,
                                                         const std::optional<AppUser> &user);
    static std::optional<QString> adjacentPageId(const QStringList &pages, const QString &id, int delta);

    // The project just applied and the page to show; an open popup page and
    // the history stay as they were.
    void show(const ProjectConfig &project, const std::optional<QString> &startPageId);

    // Pages a remote command hid; they leave the panel list and the tabs. A
    // shown sub-page that is hidden gives way to its first visible sibling,
    // so the screen never shows a page no tab stands for. Returns whether the
    // shown page changed.
    bool setHiddenPageIds(const QSet<QString> &ids);
    bool isHidden(const QString &pageId) const { return m_hiddenPageIds.contains(pageId); }

    const ProjectConfig &project() const { return m_project; }
    // The same project with a change made on the dashboard (a saved watering
    // configuration); the page shown and the history stay.
    void updateProject(const ProjectConfig &project) { m_project = project; }
    QString currentPageId() const { return m_currentPageId; }
    std::optional<QString> openPopupPageId() const { return m_openPopupPageId; }
    const QStringList &pageHistory() const { return m_history; }
    int slideDirection() const { return m_slideDirection; }

    // The page whose id is current, or the first page; null without pages.
    const NavigationPage *currentPage() const;
    // The current page's parent when it exists, otherwise the current page.
    const NavigationPage *currentTopLevelPage() const;
    const NavigationPage *page(const QString &id) const;
    QList<NavigationPage> panels() const;
    // Every sub-page that is not a popup page, hidden or not.
    QList<NavigationPage> subPagesOf(const QString &topLevelId) const;
    // The tabs: the current panel's sub-pages that are not hidden.
    QList<NavigationPage> currentSubPages() const;

    // Each returns whether anything shown changed.
    bool navigateToPage(const QString &pageId);
    bool goBackToPreviousPage();
    bool selectSubPage(const QStringList &subPageIds, const QString &id);
    bool closePopup();

private:
    ProjectConfig m_project;
    QString m_currentPageId;
    std::optional<QString> m_openPopupPageId;
    QStringList m_history;
    int m_slideDirection = 0;
    QSet<QString> m_hiddenPageIds;
};

} // namespace tamsorel
