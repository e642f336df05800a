#pragma once

#include "models/smart_object.h"

#include <QJsonDocument>
#include <QJsonObject>

// Objects for the tests, written as the project JSON an installer's
// configurator produces.
inline tamsorel::SmartObject objectFromJson(const char *json)
{
    return tamsorel::SmartObject::fromJson(QJsonDocument::fromJson(QByteArray(json)).object());
}
