/*
 * Builds one project page from its JSON entry, reading each key through json::readKey under the
 * entry's path, and collects the objects whose page id equals the page's id. The tab label's size
 * and style are not stored; they are worked out on each call from the raw "fontSize" and
 * "fontType". withObjects gives a copy with another object list. ProjectConfig uses it to hand a
 * page its pre-grouped objects, and to hand each user a filtered view.
 */
#include "models/navigation_page.h"

#include "models/json_reading.h"

#include <algorithm>

namespace tamsorel {

NavigationPage NavigationPage::fromJson(const QJsonObject &entry, const QList<SmartObject> &allObjects, const JsonPath &path)
{
    using json::readKey;
    NavigationPage page;
    readKey(entry, QLatin1StringView("id"), page.m_id, path);
    readKey(entry, QLatin1StringView("name"), page.m_name, path);
    readKey(entry, QLatin1StringView("displayProfile"), page.m_displayProfile, path);
    readKey(entry, QLatin1StringView("orientation"), page.m_orientation, path);
    readKey(entry, QLatin1StringView("parentPageId"), page.m_parentPageId, path);
    readKey(entry, QLatin1StringView("clipartId"), page.m_clipartId, path);
    readKey(entry, QLatin1StringView("fontSize"), page.m_fontSize, path);
    readKey(entry, QLatin1StringView("fontType"), page.m_fontType, path);
    // Configurators have written "isPopup" in several ways; only a real
    // true makes a popup, and nothing else refuses the project.
    page.m_isPopup = entry.value(QLatin1StringView("isPopup")) == QJsonValue(true);
    readKey(entry, QLatin1StringView("popupSizePercent"), page.m_popupSizePercent, path);
    // Out-of-range sizes are pulled into 30..100: 150 gives 100 and 10 gives 30.
    page.m_popupSizePercent = std::clamp(page.m_popupSizePercent, 30, 100);
    readKey(entry, QLatin1StringView("theme"), page.m_theme, path);
    readKey(entry, QLatin1StringView("canvasColor"), page.m_canvasColor, path);
    readKey(entry, QLatin1StringView("headerColor"), page.m_headerColor, path);
    readKey(entry, QLatin1StringView("fontColor"), page.m_fontColor, path);
    // This scans every object once per page and keeps project order; ProjectConfig avoids this
    // cost by passing an empty list.
    for (const SmartObject &object : allObjects) {
        if (object.pageId() == page.m_id)
            page.m_objects.append(object);
    }
    return page;
}

int NavigationPage::navigationFontSize() const
{
    // For example, 8 gives 10, 40 gives 32 and no size gives 16.
    return std::clamp(m_fontSize.value_or(16), 10, 32);
}

NavigationFontStyle NavigationPage::navigationFontStyle() const
{
    // The match is on lowercased substrings, so "Verdana Bold" picks Verdana. Verdana is tested
    // first, so a text naming both fonts gets Verdana. No type, or any other type, gives Arial.
    const QString type = m_fontType.value_or(QString()).toLower();
    NavigationFontStyle style;
    if (type.contains(QLatin1StringView("verdana")))
        style.family = QStringLiteral("Verdana");
    else if (type.contains(QLatin1StringView("georgia")))
        style.family = QStringLiteral("Georgia");
    else
        style.family = QStringLiteral("Arial");
    // "bold" anywhere in the type, in any case, gives 800; otherwise the weight is 600.
    style.weight = type.contains(QLatin1StringView("bold")) ? 800 : 600;
    return style;
}

NavigationPage NavigationPage::withObjects(const QList<SmartObject> &objects) const
{
    // Every other field is copied unchanged; only the object list is replaced.
    NavigationPage page = *this;
    page.m_objects = objects;
    return page;
}

} // namespace tamsorel
