#pragma once

// The shared body of SmartObject. Only smart_object*.cpp include this.

#include "models/smart_object.h"

#include <QSharedData>

#include <memory>

namespace tamsorel {

struct SmartObject::Extras {
#define TAMSOREL_SMART_OBJECT_MEMBER(Type, name, defaultValue) Type name = defaultValue;
    TAMSOREL_SMART_OBJECT_EXTRA_FIELDS(TAMSOREL_SMART_OBJECT_MEMBER)
#undef TAMSOREL_SMART_OBJECT_MEMBER
};

struct SmartObject::Data : QSharedData {
#define TAMSOREL_SMART_OBJECT_MEMBER(Type, name, defaultValue) Type name = defaultValue;
    TAMSOREL_SMART_OBJECT_FIELDS(TAMSOREL_SMART_OBJECT_MEMBER)
#undef TAMSOREL_SMART_OBJECT_MEMBER

    QList<SwitchScheduleTimer> switchScheduleTimers;
    QStringList restrictedUserIds;
    QList<FeedbackState> feedbackStates;
    QList<GraphSeriesConfig> graphSeries;
    QMap<QString, QString> fieldBindings;
    OptionalText textValue;
    QJsonObject rawJson;

    // Written only while the object is read, so copies of the object can
    // share it; null when the object has none of these keys.
    std::shared_ptr<Extras> extras;

    Extras &mutableExtras()
    {
        if (!extras)
            extras = std::make_shared<Extras>();
        return *extras;
    }

    const Extras &extrasOrDefaults() const
    {
        static const Extras defaults;
        return extras ? *extras : defaults;
    }
};

} // namespace tamsorel
