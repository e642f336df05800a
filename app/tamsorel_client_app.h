#pragma once

#include "screens/app_theme.h"

#include <QWidget>

namespace tamsorel {

class RootNavigator;

// The root of the UI: the dark theme, the bundled fonts, the English (United
// States) locale and the root navigator, whose first screen is the bootstrap.
class TamsorelClientApp final : public QWidget {
    Q_OBJECT
public:
    static constexpr const char *kTitle = "Tamsorel";

    explicit TamsorelClientApp(QWidget *parent = nullptr);

    RootNavigator *navigator() const { return m_navigator; }
    const AppTheme &theme() const { return m_theme; }

    // Applies the theme and locale to the whole application; called once
    // before the first widget is built.
    static void applyApplicationStyle(const AppTheme &theme);
    // Registers the bundled fonts and makes them the application's; the
    // first screen may exist already (it starts its work meanwhile).
    static void applyApplicationFont();

private:
    AppTheme m_theme;
    RootNavigator *m_navigator;
};

} // namespace tamsorel
