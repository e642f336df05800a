#pragma once

#include <QUrl>
#include <QWebEnginePage>

namespace tamsorel {

// The page of a web browser object: the configured site only. Links that
// leave it and pages that open new windows are refused, so a wall panel
// cannot be turned into a browser of the whole web from the object.
class KioskWebPage : public QWebEnginePage {
    Q_OBJECT
public:
    explicit KioskWebPage(QObject *parent = nullptr);

    void setHome(const QUrl &home) { m_home = home; }
    const QUrl &home() const { return m_home; }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;

private:
    QUrl m_home;
};

} // namespace tamsorel
