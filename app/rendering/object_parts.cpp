/*
 * Maps each object type string to a factory that builds that object's drawing widget. Each factory
 * is a small free function that creates one widget class and passes it only what it needs. That
 * may be the clipart resolver, system values, the client, clock, call manager or the whole service
 * set, plus the layout's text factor. No factory passes a parent, so the caller takes the new
 * widget. The table is a static hash built on the first lookup. The factory pointer it returns is
 * both the builder and the identity the canvas compares to decide whether two types share a part.
 */
#include "rendering/object_parts.h"

#include "rendering/camera/camera_object_widget.h"
#include "rendering/canvas_services.h"
#include "rendering/graph/graph_widget.h"
#include "rendering/intercom/intercom_object_widget.h"
#include "rendering/objects/event_actions_widget.h"
#include "rendering/objects/gate_object_widget.h"
#include "rendering/objects/hvac_object_widget.h"
#include "rendering/objects/weather_object_widget.h"
#include "rendering/objects/web_browser_object_widget.h"
#include "rendering/panels/facility/network_status_widget.h"
#include "rendering/panels/facility/network_tree_widget.h"
#include "rendering/panels/power/power_flow_panel_widget.h"
#include "rendering/widgets/action_button_widget.h"
#include "rendering/widgets/clock_object_widget.h"
#include "rendering/widgets/energy_flow_line_widget.h"
#include "rendering/widgets/image_object_widget.h"
#include "rendering/widgets/object_text_widget.h"
#include "rendering/widgets/shape_widget.h"
#include "rendering/widgets/state_action_widget.h"

#include <QHash>

namespace tamsorel {

namespace {

ObjectWidget *staticText(const SmartObject &o, const ObjectPartContext &c)
{
    return new StaticTextWidget(o, c.textFactor);
}

ObjectWidget *analogValue(const SmartObject &o, const ObjectPartContext &c)
{
    return new AnalogValueWidget(o, c.textFactor);
}

// The state-action, picture, action-button and device-image widgets all get the clipart resolver,
// because they draw clipart.
ObjectWidget *stateAction(const SmartObject &o, const ObjectPartContext &c)
{
    return new StateActionWidget(o, c.services.clipart, c.textFactor);
}

ObjectWidget *systemText(const SmartObject &o, const ObjectPartContext &c)
{
    return new SystemTextWidget(o, c.textFactor);
}

// Energy-flow lines, shapes, lines, clocks and web browsers are built from the object alone and
// ignore the context's text factor.
ObjectWidget *energyFlowLine(const SmartObject &o, const ObjectPartContext &)
{
    return new EnergyFlowLineWidget(o);
}

ObjectWidget *shape(const SmartObject &o, const ObjectPartContext &)
{
    return new ShapeWidget(o);
}

ObjectWidget *line(const SmartObject &o, const ObjectPartContext &)
{
    return new LineWidget(o);
}

ObjectWidget *picture(const SmartObject &o, const ObjectPartContext &c)
{
    return new PictureWidget(o, c.services.clipart);
}

ObjectWidget *actionButton(const SmartObject &o, const ObjectPartContext &c)
{
    return new ActionButtonWidget(o, c.services.clipart, c.textFactor);
}

ObjectWidget *clock(const SmartObject &o, const ObjectPartContext &)
{
    return new ClockObjectWidget(o);
}

ObjectWidget *deviceImage(const SmartObject &o, const ObjectPartContext &c)
{
    return new ImageObjectWidget(o, c.services.clipart, c.textFactor);
}

// The power-flow panel gets only the system values out of the service set.
ObjectWidget *powerFlow(const SmartObject &o, const ObjectPartContext &c)
{
    return new PowerFlowPanelWidget(o, c.services.systemValues, c.textFactor);
}

// Network status, network tree, gate, event actions and weather get the whole service set, because
// their constructors take CanvasServices.
ObjectWidget *networkStatus(const SmartObject &o, const ObjectPartContext &c)
{
    return new NetworkStatusWidget(o, c.services, c.textFactor);
}

ObjectWidget *networkTree(const SmartObject &o, const ObjectPartContext &c)
{
    return new NetworkTreeWidget(o, c.services, c.textFactor);
}

ObjectWidget *camera(const SmartObject &o, const ObjectPartContext &c)
{
    // The camera is built with both of its boolean arguments false.
    return new CameraObjectWidget(o, c.services.client, false, false, c.textFactor);
}

ObjectWidget *intercom(const SmartObject &o, const ObjectPartContext &c)
{
    // The intercom gets the call manager and the services' showMessage callback as well as the
    // text factor.
    return new IntercomObjectWidget(o, c.services.callManager, c.textFactor, c.services.showMessage);
}

ObjectWidget *graph(const SmartObject &o, const ObjectPartContext &c)
{
    // The graph gets the client and the clock from the services.
    return new GraphWidget(o, c.services.client, c.services.clock, c.textFactor);
}

ObjectWidget *gate(const SmartObject &o, const ObjectPartContext &c)
{
    return new GateObjectWidget(o, c.services, c.textFactor);
}

ObjectWidget *eventActions(const SmartObject &o, const ObjectPartContext &c)
{
    return new EventActionsWidget(o, c.services, c.textFactor);
}

ObjectWidget *weather(const SmartObject &o, const ObjectPartContext &c)
{
    return new WeatherObjectWidget(o, c.services, c.textFactor);
}

ObjectWidget *webBrowser(const SmartObject &o, const ObjectPartContext &)
{
    return new WebBrowserObjectWidget(o);
}

ObjectWidget *hvac(const SmartObject &o, const ObjectPartContext &c)
{
    return new HvacObjectWidget(o, c.services.client, c.textFactor);
}

} // namespace

// The hash is built once, on the first call. Lookup needs the exact type string, so a different
// case or spelling finds nothing.
ObjectPartFactory objectPartFor(const QString &type)
{
    // One row per object type.
    static const QHash<QString, ObjectPartFactory> parts = {
        {QStringLiteral("static-text"), staticText},
        {QStringLiteral("analog-value"), analogValue},
        {QStringLiteral("state-action"), stateAction},
        {QStringLiteral("system-text"), systemText},
        {QStringLiteral("energy-flow-line"), energyFlowLine},
        {QStringLiteral("shape"), shape},
        {QStringLiteral("line"), line},
        {QStringLiteral("picture"), picture},
        {QStringLiteral("action-button"), actionButton},
        {QStringLiteral("generic-command"), actionButton},
        {QStringLiteral("clock"), clock},
        {QStringLiteral("switch"), deviceImage},
        {QStringLiteral("dimmer-light"), deviceImage},
        {QStringLiteral("rgb-lamp"), deviceImage},
        {QStringLiteral("ceiling-fan"), deviceImage},
        {QStringLiteral("ac-control"), deviceImage},
        {QStringLiteral("roller-shutter"), deviceImage},
        {QStringLiteral("scene"), deviceImage},
        {QStringLiteral("sun-track"), deviceImage},
        {QStringLiteral("camera"), camera},
        {QStringLiteral("web-browser"), webBrowser},
        {QStringLiteral("weather"), weather},
        {QStringLiteral("power-flow-panel"), powerFlow},
        {QStringLiteral("intercom"), intercom},
        {QStringLiteral("graph"), graph},
        {QStringLiteral("network-status"), networkStatus},
        {QStringLiteral("network-tree"), networkTree},
        {QStringLiteral("event-actions"), eventActions},
        {QStringLiteral("gate"), gate},
        {QStringLiteral("hvac"), hvac},
    };
    // Unknown types give nullptr, so callers must check the result before calling it.
    return parts.value(type, nullptr);
}

} // namespace tamsorel
