#pragma once

#include <QFont>
#include <QString>

#include <optional>

namespace tamsorel {

// The configurator stores a font as one text such as "Arial Bold"; these turn
// it into what a QFont needs.
std::optional<QString> fontFamilyFromValue(const std::optional<QString> &value);
int fontWeightFromValue(const std::optional<QString> &value);

// "left" and "right" (any case, blanks around) align to that side, vertically
// centred; anything else centres.
Qt::Alignment alignmentFromValue(const std::optional<QString> &value);

// True for Hebrew, Arabic, Syriac, Thaana and the Arabic presentation forms.
bool containsRtl(const QString &text);

// Keeps numbers and times in reading order inside a right-to-left label.
QString ltrIsolate(const QString &text);

// An object's font: the family the project names (the bundled families
// stay behind it, so Arabic still renders), the weight, and a pixel size.
QFont objectFont(const std::optional<QString> &fontFamilyValue, double pixelSize);
QFont objectFont(const std::optional<QString> &family, int weight, double pixelSize);

} // namespace tamsorel
