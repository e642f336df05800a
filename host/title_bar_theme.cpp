/*
 * On Windows, reads the user's app theme from the registry and sets the window's dark title bar
 * attribute to match. It then installs a native event filter that repeats this whenever the
 * colorization changes. On other systems the function is empty.
 */
#include "title_bar_theme.h"

#include <QWidget>

#ifdef Q_OS_WIN
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QPointer>

#include <dwmapi.h>
#include <windows.h>
#endif

namespace tamsorel {

#ifdef Q_OS_WIN
namespace {

constexpr DWORD kImmersiveDarkMode = 20;

void applyTitleBarTheme(QWidget &window)
{
    DWORD lightTheme = 1;
    DWORD size = sizeof(lightTheme);
    const LSTATUS status = RegGetValueW(HKEY_CURRENT_USER,
                                        L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                                        L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &lightTheme, &size);
    if (status != ERROR_SUCCESS)
        return; // an unreadable value leaves the default title bar
    // AppsUseLightTheme 0 means dark; any other value gives a light title bar.
    const BOOL dark = lightTheme == 0 ? TRUE : FALSE;
    DwmSetWindowAttribute(reinterpret_cast<HWND>(window.winId()), kImmersiveDarkMode, &dark, sizeof(dark));
}

class ColorizationFilter final : public QAbstractNativeEventFilter {
public:
    explicit ColorizationFilter(QWidget &window) : m_window(&window) {}

    bool nativeEventFilter(const QByteArray &, void *message, qintptr *) override
    {
        const auto *msg = static_cast<MSG *>(message);
        if (m_window && msg->message == WM_DWMCOLORIZATIONCOLORCHANGED)
            applyTitleBarTheme(*m_window);
        // Returning false lets the message go on to Qt as usual.
        return false;
    }

private:
    QPointer<QWidget> m_window;
};

} // namespace

void followSystemTitleBarTheme(QWidget &window)
{
    applyTitleBarTheme(window);
    static ColorizationFilter *filter = nullptr;
    // The filter is installed once per process and keeps the first window. Later calls only apply
    // the theme to their own window.
    if (!filter) {
        filter = new ColorizationFilter(window);
        QCoreApplication::instance()->installNativeEventFilter(filter);
    }
}
#else
void followSystemTitleBarTheme(QWidget &)
{
}
#endif

} // namespace tamsorel
