#pragma once

#include "models/json_path.h"
#include "models/smart_object.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace tamsorel {

// The family and weight of a page's tab label.
struct NavigationFontStyle {
    QString family;
    int weight = 600;
    bool operator==(const NavigationFontStyle &) const = default;
};

// A page of the project: a top-level page, a sub-page of one (when it names
// a parent) or a popup page shown over the current page.
class NavigationPage {
public:
    // Reads the page's keys; its objects are those of `allObjects` whose
    // `pageId` is this page's id, in project order.
    static NavigationPage fromJson(const QJsonObject &entry, const QList<SmartObject> &allObjects,
                                   const JsonPath &path = JsonPath(u"navigationPage"));

    QString id() const { return m_id; }
    QString name() const { return m_name; }
    std::optional<QString> displayProfile() const { return m_displayProfile; }
    std::optional<QString> orientation() const { return m_orientation; }
    std::optional<QString> parentPageId() const { return m_parentPageId; }
    std::optional<QString> clipartId() const { return m_clipartId; }
    std::optional<int> fontSize() const { return m_fontSize; }
    std::optional<QString> fontType() const { return m_fontType; }
    bool isPopup() const { return m_isPopup; }
    int popupSizePercent() const { return m_popupSizePercent; } // 30..100
    std::optional<QString> theme() const { return m_theme; }
    std::optional<QString> canvasColor() const { return m_canvasColor; }
    std::optional<QString> headerColor() const { return m_headerColor; }
    std::optional<QString> fontColor() const { return m_fontColor; }
    const QList<SmartObject> &objects() const { return m_objects; }

    // A page with a non-empty parent id is a sub-page of that page.
    bool isSubPage() const { return m_parentPageId && !m_parentPageId->isEmpty(); }

    // The tab label size: `fontSize`, 16 when none, within 10..32.
    int navigationFontSize() const;
    NavigationFontStyle navigationFontStyle() const;

    NavigationPage withObjects(const QList<SmartObject> &objects) const;

private:
    QString m_id;
    QString m_name;
    std::optional<QString> m_displayProfile;
    std::optional<QString> m_orientation;
    std::optional<QString> m_parentPageId;
    std::optional<QString> m_clipartId;
    std::optional<int> m_fontSize;
    std::optional<QString> m_fontType;
    bool m_isPopup = false;
    int m_popupSizePercent = 70;
    std::optional<QString> m_theme;
    std::optional<QString> m_canvasColor;
    std::optional<QString> m_headerColor;
    std::optional<QString> m_fontColor;
    QList<SmartObject> m_objects;
};

} // namespace tamsorel
