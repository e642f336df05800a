/*
 * Shows one navigation page as child widgets. Each object gets an ObjectInputArea that holds a
 * type-specific part and is placed at its scaled box, unless the page contains a full-screen
 * panel, which then replaces everything else. rebuild picks between these two modes.
 * rebuildObjects first tries updateInPlace and otherwise recomputes the layout, reusing slots
 * whose key and part factory still match so their parts survive. Slot keys come from unique ids
 * or, failing that, from page position. relayout reruns this after a resize or padding change, and
 * the missed-call strip is rebuilt only when its gateway list changes and is kept on top.
 */
#include "rendering/dashboard_canvas.h"

#include "rendering/panels/empty_panel_frame.h"
#include "rendering/panels/scaled_fullscreen_panel.h"
#include "rendering/widgets/hanging_caption.h"
#include "rendering/widgets/object_widget.h"

#include <QSet>

#include <algorithm>

namespace tamsorel {

namespace {

// Edges rounded to whole pixels, so objects that meet in the design meet on
// the screen too.
QRect pixelRect(const QRectF &box)
{
    const int left = qRound(box.left());
    const int top = qRound(box.top());
    // Width and height come from the rounded far edge minus the rounded near edge, not from the
    // rounded width: boxes spanning 10.4–20.6 and 20.6–30.4 become 10..21 and 21..30, so they
    // still share edge 21.
    return QRect(left, top, qRound(box.right()) - left, qRound(box.bottom()) - top);
}

} // namespace

DashboardCanvas::DashboardCanvas(CanvasServices services, CanvasCallbacks callbacks, QWidget *parent)
    : QWidget(parent),
      m_services(CanvasServices::completed(std::move(services))),
      m_callbacks(std::make_shared<const CanvasCallbacks>(std::move(callbacks))),
      m_panelFactory([](const SmartObject &panel, const CanvasServices &services) {
          return new EmptyPanelFrame(panel, services);
      })
{
    setAttribute(Qt::WA_NoSystemBackground);
    // Captions hang outside their objects' boxes, so they are drawn here.
    setProperty(HangingCaption::kLayerProperty, true);
}

DashboardCanvas::~DashboardCanvas()
{
    // The dashboard that owns the canvas is being torn down: a switch held
    // at this moment must not call back into it.
    for (const Slot &slot : std::as_const(m_slots)) {
        // The area pointers are QPointers, so an area already deleted elsewhere shows up as null
        // and is skipped.
        if (slot.area)
            slot.area->detachCallbacks();
    }
}

void DashboardCanvas::setPage(const NavigationPage &page, const std::optional<QString> &layoutProfile,
    const std::optional<QString> &layoutOrientation)
{
    m_page = page;
    m_layoutProfile = layoutProfile;
    m_layoutOrientation = layoutOrientation;
    rebuild();
}

void DashboardCanvas::setSystemPadding(const QMargins &padding)
{
    // Unchanged padding returns early and skips a full relayout.
    if (padding == m_systemPadding)
        return;
    m_systemPadding = padding;
    relayout();
}

void DashboardCanvas::setPanelFactory(PanelFactory factory)
{
    m_panelFactory = std::move(factory);
}

void DashboardCanvas::setMissedCallStripFactory(MissedCallStripFactory factory)
{
    m_missedCallStripFactory = std::move(factory);
    // Clearing the remembered gateways and deleting the strip make rebuild build a new strip with
    // the new factory, even when the gateways are the same.
    m_missedCallGateways.clear();
    delete m_missedCallStrip;
    rebuild();
}

ObjectInputArea *DashboardCanvas::objectArea(const QString &id) const
{
    for (const Slot &slot : m_slots) {
        // A linear search in page order; with duplicate ids, the first matching object wins.
        if (slot.area && slot.area->object().id() == id)
            return slot.area;
    }
    return nullptr;
}

ObjectWidget *DashboardCanvas::objectPart(const QString &id) const
{
    const ObjectInputArea *area = objectArea(id);
    return area ? area->part() : nullptr;
}

void DashboardCanvas::rebuild()
{
    const QList<SmartObject> &objects = m_page.objects();
    // A non-negative index means the page contains a full-screen panel; only the first such panel
    // is shown.
    const qsizetype panel = firstFullscreenPanelIndex(objects);
    if (panel >= 0) {
        // The panel is the whole page; nothing else of it is drawn.
        rebuildObjects({});
        rebuildMissedCallStrip({});
        showFullscreenPanel(objects.at(panel));
        return;
    }
    clearFullscreenPanel();
    rebuildObjects(objects);
    rebuildMissedCallStrip(objects);
}

void DashboardCanvas::showFullscreenPanel(const SmartObject &panel)
{
    const QString key = panel.type() + QLatin1Char('/') + panel.id();
    // The same type and id keep the existing panel widget; only an EquipmentPanel is handed the
    // newer copy of the object, and other panel widgets stay as built.
    if (m_fullscreenPanel && key == m_fullscreenPanelKey) {
        if (auto *equipment = qobject_cast<EquipmentPanel *>(m_fullscreenPanel->panel()))
            equipment->setPanelObject(panel);
        return;
    }
    clearFullscreenPanel();
    m_fullscreenPanelKey = key;
    // The factory's widget is wrapped in a ScaledFullscreenPanel owned by the canvas and sized to
    // the whole canvas.
    m_fullscreenPanel = new ScaledFullscreenPanel(m_panelFactory(panel, m_services), this);
    m_fullscreenPanel->setGeometry(rect());
    m_fullscreenPanel->relayout();
    m_fullscreenPanel->show();
}

void DashboardCanvas::clearFullscreenPanel()
{
    // Deleting through the QPointer also nulls it, and deleting null does nothing.
    delete m_fullscreenPanel;
    m_fullscreenPanelKey.clear();
}

QStringList DashboardCanvas::slotKeys(const QList<SmartObject> &objects)
{
    // The id is an object's identity; objects without a unique id fall back
    // to their place on the page.
    QHash<QString, int> uses;
    for (const SmartObject &object : objects)
        ++uses[object.id()];
    QStringList keys;
    keys.reserve(objects.size());
    for (qsizetype i = 0; i < objects.size(); ++i) {
        const QString &id = objects.at(i).id();
        // For example, ids ["a", "b", "a", ""] give at:0, id:b, at:2, at:3: a repeated or empty id
        // falls back to the object's position.
        keys.append(!id.isEmpty() && uses.value(id) == 1 ? QStringLiteral("id:") + id
                                                         : QStringLiteral("at:") + QString::number(i));
    }
    return keys;
}

void DashboardCanvas::rebuildObjects(const QList<SmartObject> &objects)
{
    const QSizeF design = canvasDesignSize(m_layoutProfile, m_layoutOrientation, m_page.displayProfile());
    // The larger side inset is kept clear on both sides, so paddings of 0 left and 30 right give
    // an inset of 30.
    const double inset = std::max(m_systemPadding.left(), m_systemPadding.right());
    const QStringList keys = slotKeys(objects);
    // A value-only change returns here without recomputing the layout or touching the order of the
    // widgets.
    if (updateInPlace(objects, keys, design, inset))
        return;
    m_layout = CanvasLayout::compute(objects, QSizeF(size()), inset, design);
    // These values record what the layout was computed for, so that updateInPlace can tell whether
    // it still holds.
    m_layoutAvailable = QSizeF(size());
    m_layoutDesign = design;
    const double textFactor = m_layout.scaler.textFactor();

    // Old slots are keyed for reuse; slots whose area is already gone are dropped.
    QHash<QString, Slot> previous;
    for (const Slot &slot : std::as_const(m_slots)) {
        if (slot.area)
            previous.insert(slot.key, slot);
    }
    m_slots.clear();

    for (qsizetype i = 0; i < objects.size(); ++i) {
        const SmartObject &object = objects.at(i);
        const ObjectPartFactory part = objectPartFor(object.type());
        // take removes the match, so what remains in previous afterwards is exactly the slots no
        // longer on the page. A missing key yields an empty Slot with a null area.
        Slot slot = previous.take(keys.at(i));
        // A changed type whose part factory differs forces a new area and part.
        if (slot.area && slot.part == part) {
            slot.area->setObject(object);
            if (ObjectWidget *widget = slot.area->part())
                widget->setObject(object, textFactor);
        } else {
            delete slot.area;
            // The key and factory are recorded so the next rebuild can match this slot again.
            slot = Slot{keys.at(i), part, wrapWithTapHandler(object)};
            slot.area->setPart(createPart(object, part, textFactor));
        }
        // m_layout.boxes is in page order, the same index as objects.
        slot.area->place(pixelRect(m_layout.boxes.at(i)));
        slot.area->show();
        // Later objects lie above earlier ones.
        slot.area->raise();
        m_slots.append(slot);
    }
    for (const Slot &gone : std::as_const(previous))
        delete gone.area;
    // Captions hang over neighbouring objects, and the strip over everything.
    for (HangingCaption *caption : findChildren<HangingCaption *>(Qt::FindDirectChildrenOnly))
        caption->raise();
    if (m_missedCallStrip)
        m_missedCallStrip->raise();
}

bool DashboardCanvas::updateInPlace(const QList<SmartObject> &objects, const QStringList &keys, QSizeF design,
                                    double inset)
{
    // Any change in object count, design size, widget size or inset invalidates the stored layout.
    if (objects.size() != m_slots.size() || design != m_layoutDesign || QSizeF(size()) != m_layoutAvailable
        || inset != m_layout.sideInset)
        return false;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        const Slot &slot = m_slots.at(i);
        // Every slot is checked before any is updated, so a mismatch returns false without leaving
        // the slots half updated.
        if (!slot.area || slot.key != keys.at(i) || slot.part != objectPartFor(objects.at(i).type()))
            return false;
    }
    const double textFactor = m_layout.scaler.textFactor();
    for (qsizetype i = 0; i < objects.size(); ++i) {
        const SmartObject &object = objects.at(i);
        const Slot &slot = m_slots.at(i);
        // A copy that shares its data with the object already held is taken as unchanged and
        // skipped.
        if (slot.area->object().sharesDataWith(object))
            continue;
        slot.area->setObject(object);
        if (ObjectWidget *widget = slot.area->part())
            widget->setObject(object, textFactor);
        // A value can change a text button's width.
        const QRectF box = placeBox(effectiveBox(object), object.scale(), m_layout.scaler, inset);
        // The area is moved only when the recomputed box differs, and the stored layout is kept in
        // step.
        if (box != m_layout.boxes.at(i)) {
            m_layout.boxes[i] = box;
            slot.area->place(pixelRect(box));
        }
    }
    return true;
}

void DashboardCanvas::rebuildMissedCallStrip(const QList<SmartObject> &objects)
{
    // Without a factory, the gateways are never looked up and the strip is removed.
    const auto gateways = m_missedCallStripFactory ? missedCallStripGateways(objects) : std::nullopt;
    if (!gateways) {
        delete m_missedCallStrip;
        m_missedCallGateways.clear();
        return;
    }
    // The same gateways with a live strip keep the existing widget.
    if (m_missedCallStrip && *gateways == m_missedCallGateways)
        return;
    delete m_missedCallStrip;
    m_missedCallGateways = *gateways;
    m_missedCallStrip = m_missedCallStripFactory(*gateways, m_services);
    // A null result leaves no strip. Because the check above needs a live strip, the next rebuild
    // calls the factory again.
    if (!m_missedCallStrip)
        return;
    m_missedCallStrip->setParent(this);
    // The position is fixed in pixels and is not scaled with the layout.
    m_missedCallStrip->move(kMissedCallStripPosition);
    m_missedCallStrip->adjustSize();
    m_missedCallStrip->show();
    // Raised so it sits above the objects and their hanging captions.
    m_missedCallStrip->raise();
}

void DashboardCanvas::relayout()
{
    // In full-screen mode only the panel is resized; the object slots are empty.
    if (m_fullscreenPanel) {
        m_fullscreenPanel->setGeometry(rect());
        m_fullscreenPanel->relayout();
        return;
    }
    // Positions and the text factor follow the size; the parts stay.
    rebuildObjects(m_page.objects());
}

void DashboardCanvas::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The base handler runs first, then the layout follows the new size.
    relayout();
}

ObjectInputArea *DashboardCanvas::wrapWithTapHandler(const SmartObject &object)
{
    return new ObjectInputArea(object, m_callbacks, this);
}

ObjectWidget *DashboardCanvas::createPart(const SmartObject &object, ObjectPartFactory part, double textFactor)
{
    // A null factory, as for an unknown type, leaves the area without a part.
    return part ? part(object, ObjectPartContext{m_services, textFactor}) : nullptr;
}

} // namespace tamsorel
