#pragma once

#include <QString>

namespace tamsorel {

class ObjectWidget;
class SmartObject;
struct CanvasServices;

// What a drawing part is built with: the page's services and the text
// factor of the current layout.
struct ObjectPartContext {
    const CanvasServices &services;
    double textFactor = 1;
};

// Builds the drawing part of one object. Objects whose types share a
// factory share a part: the canvas keeps the part when an object changes
// between such types.
using ObjectPartFactory = ObjectWidget *(*)(const SmartObject &object, const ObjectPartContext &context);

// The part that draws objects of this type; null for unknown types, which
// the canvas places as an empty box.
ObjectPartFactory objectPartFor(const QString &type);

} // namespace tamsorel
