/*
 * Implements the dashboard's navigation rules over a project's page list. Static helpers pick a
 * start page (the default, one named in a request, or the inactivity target) and the neighbour of
 * a tab. An instance tracks the shown page id, an open popup page id, a bounded back history, a
 * slide direction and the hidden page ids. Pages are found by linear scans of m_project's
 * navigation pages, so every pointer these methods return points into m_project and is invalidated
 * when show or updateProject replaces it. After navigateToPage, a panel that has non-popup
 * sub-pages is never itself the shown page; currentTopLevelPage walks back to the parent.
 */
#include "dashboard_navigation.h"

#include <algorithm>

namespace tamsorel {
namespace {

// Takes the text by value, so the in-place remove changes a copy; "Pumps |" and " pumps" both
// become "pumps".
QString normalised(QString text)
{
    return text.remove(QLatin1Char('|')).trimmed().toLower();
}

// A top-level page has no parent id and is never a child; the optional is tested before it is
// compared.
bool isChildOf(const NavigationPage &page, const QString &parentId)
{
    return page.parentPageId() && *page.parentPageId() == parentId;
}

} // namespace

// Pages in the order Home, Lights (a popup sub-page of Home), Climate (a sub-page of Home) give
// Climate. A project with no non-popup sub-page falls back to its first page, whatever kind that
// is.
std::optional<QString> DashboardNavigation::defaultStartPageId(const ProjectConfig &project)
{
    const auto &pages = project.navigationPages();
    for (const NavigationPage &page : pages) {
        if (page.isSubPage() && !page.isPopup())
            return page.id();
    }
    if (pages.isEmpty())
        return std::nullopt;
    return pages.first().id();
}

std::optional<QString> DashboardNavigation::requestedStartPageId(const ProjectConfig &project, const QString &request)
{
    // A request that is blank or only spaces means no request. Only the first two '/'-separated
    // parts count, so "home/climate/x" looks for climate under home.
    if (request.trimmed().isEmpty())
        return std::nullopt;
    const QStringList parts = request.split(QLatin1Char('/'));
    const QString panelName = normalised(parts.value(0));
    const QString subPageName = parts.size() > 1 ? normalised(parts.at(1)) : QString();

    const auto &pages = project.navigationPages();
    // Only a top-level page names a panel: a sub-page or popup of the same
    // name elsewhere must not capture the request.
    const auto panel = std::find_if(pages.cbegin(), pages.cend(), [&](const NavigationPage &page) {
        return !page.isSubPage() && !page.isPopup() && normalised(page.name()) == panelName;
    });
    if (panel == pages.cend())
        return std::nullopt;

    // Remembers the panel's first non-popup child. A request with no sub-page name, or with one
    // that matches nothing, still lands on a tab: "home" and "home/nope" both give that child. A
    // panel without such children gives none.
    std::optional<QString> first;
    for (const NavigationPage &page : pages) {
        if (!isChildOf(page, panel->id()) || page.isPopup())
            continue;
        if (!subPageName.isEmpty() && normalised(page.name()) == subPageName)
            return page.id();
        if (!first)
            first = page.id();
    }
    return first;
}

std::optional<QString> DashboardNavigation::inactivityTargetPageId(const ProjectConfig &project,
                                                                  const std::optional<AppUser> &user)
{
    if (!user || !user->inactivityEnabled)
        return std::nullopt;
    const auto &pages = project.navigationPages();
    // An empty inactivity page id skips straight to the default start page.
    if (!user->inactivityPageId.isEmpty()) {
        const auto chosen = std::find_if(pages.cbegin(), pages.cend(), [&](const NavigationPage &page) {
            return page.id() == user->inactivityPageId;
        });
        // A chosen sub-page is used as it is, and a chosen panel resolves to its first non-popup
        // child. An unknown id, a popup page, or a panel without such a child all fall through to
        // the default start page.
        if (chosen != pages.cend() && !chosen->isPopup()) {
            if (chosen->isSubPage())
                return chosen->id();
            for (const NavigationPage &page : pages) {
                if (isChildOf(page, chosen->id()) && !page.isPopup())
                    return page.id();
            }
        }
    }
    return defaultStartPageId(project);
}

// delta is added to the id's index, and the result does not wrap. With [a, b, c], id c and delta
// 1, the target index 3 is past the end, so the result is none; an id that is not in the list also
// gives none.
std::optional<QString> DashboardNavigation::adjacentPageId(const QStringList &pages, const QString &id, int delta)
{
    const qsizetype index = pages.indexOf(id);
    if (index < 0)
        return std::nullopt;
    const qsizetype target = index + delta;
    if (target < 0 || target >= pages.size())
        return std::nullopt;
    return pages.at(target);
}

// An empty start id leaves currentPage falling back to the first page.
void DashboardNavigation::show(const ProjectConfig &project, const std::optional<QString> &startPageId)
{
    m_project = project;
    m_currentPageId = startPageId.value_or(QString());
}

const NavigationPage *DashboardNavigation::page(const QString &id) const
{
    for (const NavigationPage &candidate : m_project.navigationPages()) {
        if (candidate.id() == id)
            return &candidate;
    }
    return nullptr;
}

const NavigationPage *DashboardNavigation::currentPage() const
{
    // An empty or stale current id falls back to the first page, so the result is null only when
    // the project has no pages.
    if (const NavigationPage *current = page(m_currentPageId))
        return current;
    const auto &pages = m_project.navigationPages();
    return pages.isEmpty() ? nullptr : &pages.first();
}

// A sub-page whose parent id matches no page is returned itself.
const NavigationPage *DashboardNavigation::currentTopLevelPage() const
{
    const NavigationPage *current = currentPage();
    if (current && current->isSubPage()) {
        if (const NavigationPage *parent = page(*current->parentPageId()))
            return parent;
    }
    return current;
}

// Filters out only sub-pages and hidden ids; the project's order is kept.
QList<NavigationPage> DashboardNavigation::panels() const
{
    QList<NavigationPage> result;
    for (const NavigationPage &page : m_project.navigationPages()) {
        if (!page.isSubPage() && !isHidden(page.id()))
            result.append(page);
    }
    return result;
}

QList<NavigationPage> DashboardNavigation::subPagesOf(const QString &topLevelId) const
{
    QList<NavigationPage> result;
    for (const NavigationPage &page : m_project.navigationPages()) {
        if (isChildOf(page, topLevelId) && !page.isPopup())
            result.append(page);
    }
    return result;
}

// Hiding is applied here rather than in subPagesOf, whose callers get every child.
QList<NavigationPage> DashboardNavigation::currentSubPages() const
{
    const NavigationPage *topLevel = currentTopLevelPage();
    if (!topLevel)
        return {};
    QList<NavigationPage> shown = subPagesOf(topLevel->id());
    shown.removeIf([this](const NavigationPage &page) { return isHidden(page.id()); });
    return shown;
}

// A popup page only opens over the shown page: the current id and the history stay as they are.
// Any other page replaces the shown one, and a panel is replaced by its first non-popup child. The
// result is false only for an unknown id, and it is true even when the target is already shown.
bool DashboardNavigation::navigateToPage(const QString &pageId)
{
    const NavigationPage *requested = page(pageId);
    if (!requested)
        return false;
    if (requested->isPopup()) {
        m_openPopupPageId = pageId;
        return true;
    }
    QString target = pageId;
    if (!requested->isSubPage()) {
        const QList<NavigationPage> children = subPagesOf(pageId);
        if (!children.isEmpty())
            target = children.first().id();
    }
    // The page left is pushed unless it is the target or already tops the history, so repeated
    // taps stack nothing. With history [A], current B and a move to C, the history becomes [A, B].
    // It is trimmed from the front to kHistoryLimit (30) entries.
    if (!m_currentPageId.isEmpty() && m_currentPageId != target
        && (m_history.isEmpty() || m_history.last() != m_currentPageId)) {
        m_history.append(m_currentPageId);
        while (m_history.size() > kHistoryLimit)
            m_history.removeFirst();
    }
    m_currentPageId = target;
    m_openPopupPageId.reset();
    return true;
}

// The page taken from history becomes current without being pushed again, so going back never
// bounces; the slide direction keeps its last value.
bool DashboardNavigation::goBackToPreviousPage()
{
    if (m_history.isEmpty())
        return false;
    m_currentPageId = m_history.takeLast();
    m_openPopupPageId.reset();
    return true;
}

// The direction is 1 for a move right in the tab list, -1 for a move left, and 0 when either id is
// missing or both are the same. With tabs [a, b, c], a to c gives 1. The history is not touched,
// and id becomes current even when it is not in the list.
bool DashboardNavigation::selectSubPage(const QStringList &subPageIds, const QString &id)
{
    const qsizetype from = subPageIds.indexOf(m_currentPageId);
    const qsizetype to = subPageIds.indexOf(id);
    m_slideDirection = (from < 0 || to < 0 || from == to) ? 0 : (to > from ? 1 : -1);
    const bool changed = m_currentPageId != id;
    m_currentPageId = id;
    return changed;
}

// Only a shown sub-page that is now hidden gets moved, to its first visible sibling and with no
// slide. When every sibling is hidden, the shown page stays and the result is false.
bool DashboardNavigation::setHiddenPageIds(const QSet<QString> &ids)
{
    m_hiddenPageIds = ids;
    const NavigationPage *current = page(m_currentPageId);
    if (!current || !current->isSubPage() || !isHidden(current->id()))
        return false;
    const QList<NavigationPage> visible = currentSubPages();
    if (visible.isEmpty())
        return false;
    m_slideDirection = 0;
    m_currentPageId = visible.first().id();
    return true;
}

// Returns false when no popup is open, so the caller can skip a redraw.
bool DashboardNavigation::closePopup()
{
    if (!m_openPopupPageId)
        return false;
    m_openPopupPageId.reset();
    return true;
}

// Keeps the pages' order, so the indices match the tab order that selectSubPage and adjacentPageId
// compare.
QStringList DashboardNavigation::idsOf(const QList<NavigationPage> &pages)
{
    QStringList ids;
    for (const NavigationPage &page : pages)
        ids.append(page.id());
    return ids;
}

} // namespace tamsorel
