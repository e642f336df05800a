#pragma once

#include "models/ac_unit_config.h"
#include "models/watering_manager_config.h"

#include <QList>

#include <functional>
#include <memory>

class QDialog;
class QString;

namespace tamsorel {

class CallManager;
class ClipartResolver;
class Clock;
class GatewayClient;
class SystemValues;

// What every drawing part of a page may use besides its own object: one
// context for objects and full-screen panels alike, so a new part needs no
// new plumbing through the canvas. The client and the call manager belong to
// the dashboard, which outlives its canvases; both are null where nothing can
// be sent (the installer's page renderer, tests of the drawing alone).
struct CanvasServices {
    GatewayClient *client = nullptr;
    CallManager *callManager = nullptr;
    // The page's system values with change notification; never null.
    std::shared_ptr<SystemValues> systemValues;
    // "Now" for countdowns and clocks; never null.
    std::shared_ptr<const Clock> clock;
    // The project's clipart; never null.
    std::shared_ptr<const ClipartResolver> clipart;
    // The project's rated power of its solar array and genset (kW), which
    // their full-screen panels scale their gauges to.
    double solarCapacityKw = 50;
    double gensetCapacityKw = 100;
    // The project's AC indoor units and watering configuration, and where a
    // watering change the gateway accepted goes, so the project in memory
    // stays in step.
    QList<AcUnitConfig> acUnits;
    WateringManagerConfig wateringManager;
    std::function<void(const WateringManagerConfig &)> wateringConfigChanged;
    // A short message at the bottom of the screen, and a modal dialog over the
    // dashboard that is owned (and deleted once closed) by whoever shows it;
    // neither blocks. The defaults log the message and open the dialog as it is.
    std::function<void(const QString &)> showMessage;
    std::function<void(QDialog *)> showDialog;

    // Fills what was left out with the defaults: empty values, the system
    // clock, the built-in clipart.
    static CanvasServices completed(CanvasServices services);
};

} // namespace tamsorel
