#pragma once

#include "rendering/widgets/object_widget.h"
#include "services/objects/web_page_address.h"

#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <chrono>

class QWebEngineView;

namespace tamsorel {

class KioskWebPage;

// The "web-browser" object: the configured web page in an embedded web
// view. The view (and with it the web engine's processes) exists only while
// the object is shown: it is made when the object appears and released when
// it goes, so a page without a web browser object costs nothing. Until the
// view is ready, and whenever the page cannot be shown, a placeholder says
// what would be there.
class WebBrowserObjectWidget : public ObjectWidget {
    Q_OBJECT
public:
    enum class State { Placeholder, Starting, Ready, Failed };

    static constexpr std::chrono::milliseconds kStartGuard{5000};
    static inline const QString kFailedText = QStringLiteral("Could not load web page");
    static inline const QString kNoUrlText = QStringLiteral("No URL configured");

    WebBrowserObjectWidget(const SmartObject &object, std::chrono::milliseconds startGuard = kStartGuard,
        QWidget *parent = nullptr);
    ~WebBrowserObjectWidget() override;

    bool takesOwnInput() const override { return true; }

    State state() const { return m_state; }
    const WebPageAddress &address() const { return m_address; }
    QWebEngineView *view() const;
    // What the placeholder says now (empty while the page shows).
    QString placeholderText() const;
    // Why the last start or load failed, for the log.
    const QString &failure() const { return m_failure; }

Q_SIGNALS:
    void stateChanged(State state);

protected:
    void objectChanged() override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void startView();
    void releaseView();
    void onStarted(bool ok);
    void onLoaded(bool ok);
    void fail(const QString &reason);
    void loadIfNeeded();
    void setState(State state);

    WebPageAddress m_address;
    std::chrono::milliseconds m_startGuard;
    QTimer m_guard;
    QPointer<QWebEngineView> m_view;
    QPointer<KioskWebPage> m_page;
    State m_state = State::Placeholder;
    QUrl m_loadedUrl;
    QString m_failure;
};

} // namespace tamsorel
