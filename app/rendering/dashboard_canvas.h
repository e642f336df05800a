#pragma once

#include "models/navigation_page.h"
#include "rendering/canvas_layout.h"
#include "rendering/widgets/object_input_area.h"
#include "rendering/widgets/scaled_fullscreen_panel.h"

#include <QHash>
#include <QJsonValue>
#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace tamsorel {

class ClipartResolver;

// System values by id ("prayer-fajr:24h", "solar-sunset", ...), as the live
// value store and the local calculator provide them.
using SystemValueMap = QHash<QString, QJsonValue>;

// One page drawn at the size of the screen: every object at its design
// position, scaled to the space available, drawn by the part for its type
// and wrapped for input. A page holding an equipment panel is that panel,
// full-screen. Rebuilding with a new copy of the page keeps each object's
// part (matched by the object's id), so animations and timers carry on.
//
// The canvas draws no background: the page area behind it does, in the
// colours of the nearest PanelThemeScope.
class DashboardCanvas : public QWidget {
    Q_OBJECT
public:
    // Builds the widget of a full-screen panel object; by default an empty frame.
    using PanelFactory = std::function<QWidget *(const SmartObject &panel)>;
    // Builds the missed-call capture strip for the given intercom gateways.
    using MissedCallStripFactory = std::function<QWidget *(const QStringList &gatewayIds)>;

    DashboardCanvas(std::shared_ptr<const ClipartResolver> resolver, CanvasCallbacks callbacks,
        QWidget *parent = nullptr);
    ~DashboardCanvas() override;

    // `layoutProfile` and `layoutOrientation` come from the page that decides
    // the design size (the top-level page of a sub-page, the parent of a
    // popup page); the page's own profile serves when the layout page has none.
    void setPage(const NavigationPage &page, const std::optional<QString> &layoutProfile = std::nullopt,
        const std::optional<QString> &layoutOrientation = std::nullopt);
    void setSystemValues(const SystemValueMap &values);
    const SystemValueMap &systemValues() const { return m_systemValues; }
    // The screen's system paddings; the larger side inset is kept clear on both sides.
    void setSystemPadding(const QMargins &padding);

    void setPanelFactory(PanelFactory factory);
    void setMissedCallStripFactory(MissedCallStripFactory factory);

    const NavigationPage &page() const { return m_page; }
    const CanvasLayout &layout() const { return m_layout; }
    // The placed object with this id, and its drawing part (none for unknown types).
    ObjectInputArea *objectArea(const QString &id) const;
    ObjectWidget *objectPart(const QString &id) const;
    ScaledFullscreenPanel *fullscreenPanel() const { return m_fullscreenPanel; }
    QWidget *missedCallStrip() const { return m_missedCallStrip; }

    // Where the missed-call strip sits, in screen pixels, whatever the scale.
    static constexpr QPoint kMissedCallStripPosition{12, 10};

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Slot {
        QString key;
        ObjectPart part = ObjectPart::None;
        QPointer<ObjectInputArea> area;
    };

    void rebuild();
    // A live value change: the same objects in the same places, some of them
    // changed copies. Only those are updated; false when it is more than that.
    bool updateInPlace(const QList<SmartObject> &objects, const QStringList &keys, QSizeF design, double inset);
    void showFullscreenPanel(const SmartObject &panel);
    void clearFullscreenPanel();
    void rebuildObjects(const QList<SmartObject> &objects);
    void rebuildMissedCallStrip(const QList<SmartObject> &objects);
    void relayout();
    ObjectWidget *createPart(const SmartObject &object, ObjectPart part, double textFactor);
    ObjectInputArea *wrapWithTapHandler(const SmartObject &object);
    static QStringList slotKeys(const QList<SmartObject> &objects);

    std::shared_ptr<const ClipartResolver> m_resolver;
    std::shared_ptr<const CanvasCallbacks> m_callbacks;
    PanelFactory m_panelFactory;
    MissedCallStripFactory m_missedCallStripFactory;

    NavigationPage m_page;
    std::optional<QString> m_layoutProfile;
    std::optional<QString> m_layoutOrientation;
    SystemValueMap m_systemValues;
    QMargins m_systemPadding;

    CanvasLayout m_layout;
    // What m_layout was computed for.
    QSizeF m_layoutAvailable;
    QSizeF m_layoutDesign;
    QList<Slot> m_slots; // in page order
    QString m_fullscreenPanelKey;
    QPointer<ScaledFullscreenPanel> m_fullscreenPanel;
    QStringList m_missedCallGateways;
    QPointer<QWidget> m_missedCallStrip;
};

} // namespace tamsorel
