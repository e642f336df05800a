#pragma once

#include "models/navigation_page.h"
#include "rendering/canvas_layout.h"
#include "rendering/canvas_services.h"
#include "rendering/object_parts.h"
#include "rendering/panels/scaled_fullscreen_panel.h"
#include "rendering/widgets/object_input_area.h"

#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace tamsorel {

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
    // Builds the widget of a full-screen panel object; by default an empty
    // frame. An EquipmentPanel is handed the object's newest live copy.
    using PanelFactory = std::function<QWidget *(const SmartObject &panel, const CanvasServices &services)>;
    // Builds the missed-call capture strip for the given intercom gateways;
    // none by default.
    using MissedCallStripFactory =
        std::function<QWidget *(const QStringList &gatewayIds, const CanvasServices &services)>;

    // Services left out are completed with their defaults.
    DashboardCanvas(CanvasServices services, CanvasCallbacks callbacks, QWidget *parent = nullptr);
    ~DashboardCanvas() override;

    // `layoutProfile` and `layoutOrientation` come from the page that decides
    // the design size (the top-level page of a sub-page, the parent of a
    // popup page); the page's own profile serves when the layout page has none.
    void setPage(const NavigationPage &page, const std::optional<QString> &layoutProfile = std::nullopt,
        const std::optional<QString> &layoutOrientation = std::nullopt);
    const CanvasServices &services() const { return m_services; }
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
        ObjectPartFactory part = nullptr;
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
    ObjectWidget *createPart(const SmartObject &object, ObjectPartFactory part, double textFactor);
    ObjectInputArea *wrapWithTapHandler(const SmartObject &object);
    static QStringList slotKeys(const QList<SmartObject> &objects);

    CanvasServices m_services;
    std::shared_ptr<const CanvasCallbacks> m_callbacks;
    PanelFactory m_panelFactory;
    MissedCallStripFactory m_missedCallStripFactory;

    NavigationPage m_page;
    std::optional<QString> m_layoutProfile;
    std::optional<QString> m_layoutOrientation;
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
