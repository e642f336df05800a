#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace tamsorel {

// The display's sensor values as label and text; this build reads none.
struct DisplayReading {
    QList<QPair<QString, QString>> values;
    bool isEmpty() const { return values.isEmpty(); }
};

// The display's own sensor block. Panels of this build expose none, so the
// service answers unavailable and an empty reading.
class DisplaySensors {
public:
    static DisplaySensors &instance();
    bool isAvailable() const { return false; }
    DisplayReading read() const { return {}; }
};

// Reports the sensor block to the gateway after a project load; there is
// nothing to report in this build.
class DisplaySensorReporter {
public:
    void report(const DisplayReading &reading) { Q_UNUSED(reading); }
};

} // namespace tamsorel
