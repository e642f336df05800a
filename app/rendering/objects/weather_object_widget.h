#pragma once

#include "rendering/canvas_services.h"
#include "rendering/widgets/object_widget.h"
#include "services/objects/weather_reading.h"

namespace tamsorel {

// The "weather" object: a card with the gateway's weather (symbol,
// temperature, condition and details), blue by day and deep blue by night.
class WeatherObjectWidget : public ObjectWidget {
    Q_OBJECT
public:
    WeatherObjectWidget(const SmartObject &object, const CanvasServices &services, double textFactor,
        QWidget *parent = nullptr);

    const WeatherReading &reading() const { return m_reading; }
    WeatherSettings settings() const { return WeatherSettings::fromObjectJson(object().rawJson()); }
    QString temperatureText() const;
    QString conditionText() const;
    QString detailsText() const;
    QString labelText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void readValues();

    CanvasServices m_services;
    WeatherReading m_reading;
};

} // namespace tamsorel
