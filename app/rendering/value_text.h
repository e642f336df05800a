#pragma once

#include <QString>

namespace tamsorel {

class SmartObject;

// What an analog value object shows: its text value, "--" while a live value
// is still missing, or the number with the configured decimals and unit.
QString analogValueText(const SmartObject &object);

// A system value as text: whole numbers without decimals, anything else in
// the shortest form that reads back as the same number.
QString numberAsText(double value);

// A system value object's text, in its display mode ("value-only",
// "label-value", "value-label", "label-only", "custom").
QString systemValueText(const SmartObject &object);

} // namespace tamsorel
