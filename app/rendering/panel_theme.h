#pragma once

#include <QColor>
#include <QMetaType>
#include <QString>

#include <optional>

class QWidget;

namespace tamsorel {

class NavigationPage;

// The colours of a page and its header, chosen by the page's "theme".
struct PanelTheme {
    QColor background;
    QColor header;
    QColor divider;
    QColor foreground;
    // Replaces the project's default white text where a theme makes white unreadable.
    std::optional<QColor> defaultText;

    static PanelTheme forPanel(const NavigationPage &page);
    static PanelTheme forTheme(const std::optional<QString> &theme, const std::optional<QString> &canvasColor,
        const std::optional<QString> &headerColor, const std::optional<QString> &fontColor);

    // Near-black on light colours, white on dark ones.
    static QColor contrastOn(const QColor &color);
    static double relativeLuminance(const QColor &color);

    QColor fg70() const { return withOpacity(0.70); }
    QColor fg54() const { return withOpacity(0.54); }
    QColor fg24() const { return withOpacity(0.24); }

    bool operator==(const PanelTheme &other) const = default;

private:
    QColor withOpacity(double opacity) const;
};

// The theme of the nearest enclosing scope, for everything drawn below it.
// A widget becomes a scope by carrying a theme; changing it repaints the
// whole subtree.
class PanelThemeScope {
public:
    static void set(QWidget *scope, const PanelTheme &theme);
    static std::optional<PanelTheme> nearest(const QWidget *widget);
};

// An object's text colour: the theme's default text where the project left
// the default white; otherwise the project colour, white when unreadable.
QColor resolveTextColor(const std::optional<PanelTheme> &theme, const std::optional<QString> &colorText);
QColor resolveTextColor(const QWidget *context, const std::optional<QString> &colorText);

} // namespace tamsorel

Q_DECLARE_METATYPE(tamsorel::PanelTheme)
