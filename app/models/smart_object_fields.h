#pragma once

// The keys of a smart object that map one-to-one onto a field of the same
// name: FIELD(type, name, default). The type decides how the key is read:
// QString / OptionalText = text, double / OptionalReal = number, int = whole
// number (reals truncated), bool / OptionalBool = boolean, QJsonObject =
// object. Optional types stay empty ("none") when the key is missing or
// null. Colours stay text here and go through parseProjectColor where drawn.
// The list-valued keys with their own rules are declared in SmartObject.
//
// The keys common to most objects are held in every object; the keys of
// one kind of object (system values, value texts, energy flow lines,
// shapes, clocks, graphs, meters and panels, HVAC, fans, RGB lamps,
// shutters, intercoms, web pages, secondary feedback addresses) live in a
// block that is only allocated for an object that has one of them. That
// cuts each object's memory by two thirds and keeps decoding a large project
// cheap; the accessors are the same for both lists.
#define TAMSOREL_SMART_OBJECT_FIELDS(FIELD) \
    FIELD(QString, id, {}) \
    FIELD(QString, pageId, {}) \
    FIELD(QString, type, {}) \
    FIELD(QString, label, {}) \
    FIELD(double, x, 0) \
    FIELD(double, y, 0) \
    FIELD(double, objectWidth, 96) \
    FIELD(double, objectHeight, 64) \
    FIELD(double, scale, 1) \
    FIELD(OptionalText, protocol, {}) \
    FIELD(OptionalText, groupAddress, {}) \
    FIELD(OptionalText, valueAddress, {}) \
    FIELD(OptionalText, knxDataType, {}) \
    FIELD(bool, usePopup, false) \
    FIELD(bool, timeSchedule, false) \
    FIELD(OptionalText, switchingType, {}) \
    FIELD(OptionalText, feedbackAddress, {}) \
    FIELD(OptionalText, valueFeedbackAddress, {}) \
    FIELD(OptionalReal, displayValue, {}) \
    FIELD(OptionalReal, fontSize, {}) \
    FIELD(OptionalText, textColor, {}) \
    FIELD(OptionalText, fontFamily, {}) \
    FIELD(OptionalText, onImageId, {}) \
    FIELD(OptionalText, offImageId, {}) \
    FIELD(bool, showLabel, true) \
    FIELD(OptionalText, labelPosition, {}) \
    FIELD(OptionalText, systemCommandId, {}) \
    FIELD(QJsonObject, commandParameters, {}) \
    FIELD(OptionalText, unitOfMeasure, {}) \
    FIELD(int, decimalDigits, 0) \
    FIELD(bool, sign, false) \
    FIELD(bool, hideWhenZero, false) \
    FIELD(double, factor, 1)

#define TAMSOREL_SMART_OBJECT_EXTRA_FIELDS(FIELD) \
    FIELD(OptionalText, statusIndicationAddress, {}) \
    FIELD(OptionalText, valueReceivedAddress, {}) \
    FIELD(OptionalText, convertedSpeedAddress, {}) \
    FIELD(OptionalText, customImageId, {}) \
    FIELD(OptionalText, dimImageId, {}) \
    FIELD(OptionalText, imageDisplay, {}) \
    FIELD(OptionalText, displayType, {}) \
    FIELD(OptionalText, extraText, {}) \
    FIELD(OptionalReal, labelOffsetY, {}) \
    FIELD(OptionalText, systemObjectSourceId, {}) \
    FIELD(QString, systemObjectDisplayMode, QStringLiteral("value-only")) \
    FIELD(OptionalText, systemObjectDateFormat, {}) \
    FIELD(OptionalText, systemObjectTimeFormat, {}) \
    FIELD(OptionalText, valueTextAlignment, {}) \
    FIELD(OptionalText, stateActionType, {}) \
    FIELD(OptionalText, browserUrl, {}) \
    FIELD(OptionalText, intercomDeviceSipGatewayId, {}) \
    FIELD(bool, intercomMissedCallSnapshotsEnabled, true) \
    FIELD(OptionalText, energyFlowColor, {}) \
    FIELD(OptionalText, energyFlowIdleColor, {}) \
    FIELD(OptionalText, energyFlowDotColor, {}) \
    FIELD(double, energyFlowThickness, 10) \
    FIELD(double, energyFlowSpeed, 1.4) \
    FIELD(double, energyFlowThreshold, 1) \
    FIELD(OptionalText, energyFlowDirection, {}) \
    FIELD(OptionalText, energyFlowShape, {}) \
    FIELD(OptionalText, energyFlowOrientation, {}) \
    FIELD(OptionalText, energyFlowStyle, {}) \
    FIELD(double, energyFlowBendPercent, 50) \
    FIELD(double, energyFlowCornerRadius, 12) \
    FIELD(OptionalText, shapeFillColor, {}) \
    FIELD(OptionalText, shapeBorderColor, {}) \
    FIELD(int, shapeFillOpacity, 100) \
    FIELD(double, shapeBorderWidth, 0) \
    FIELD(OptionalText, lineColor, {}) \
    FIELD(int, lineOpacity, 100) \
    FIELD(OptionalText, clockCircleColor, {}) \
    FIELD(OptionalText, clockSecondHandColor, {}) \
    FIELD(OptionalText, clockDialColor, {}) \
    FIELD(OptionalReal, clockSecondHandThickness, {}) \
    FIELD(OptionalBool, clockSecondHandRoundCap, {}) \
    FIELD(OptionalText, graphXAxisLabel, {}) \
    FIELD(OptionalText, graphYAxisLabel, {}) \
    FIELD(bool, graphShowLegend, true) \
    FIELD(QString, graphDefaultView, QStringLiteral("day")) \
    FIELD(bool, graphHidden, false) \
    FIELD(OptionalReal, generatorCapacityKw, {}) \
    FIELD(OptionalReal, upsCapacityKw, {}) \
    FIELD(OptionalReal, solarCapacityKw, {}) \
    FIELD(QString, phaseType, QStringLiteral("single")) \
    FIELD(OptionalText, meterDescription, {}) \
    FIELD(QJsonObject, energyHistorySource, {}) \
    FIELD(OptionalText, panelDescription, {}) \
    FIELD(OptionalText, actualTempFeedbackAddress, {}) \
    FIELD(OptionalText, setpointAddress, {}) \
    FIELD(OptionalText, setpointFeedbackAddress, {}) \
    FIELD(OptionalText, modeAddress, {}) \
    FIELD(OptionalText, modeFeedbackAddress, {}) \
    FIELD(OptionalReal, modeValueAuto, {}) \
    FIELD(OptionalReal, modeValueCool, {}) \
    FIELD(OptionalReal, modeValueHeat, {}) \
    FIELD(OptionalReal, modeValueDry, {}) \
    FIELD(OptionalReal, modeValueFan, {}) \
    FIELD(OptionalText, fanSpeedAddress, {}) \
    FIELD(OptionalText, fanSpeedFeedbackAddress, {}) \
    FIELD(OptionalReal, fanValueAuto, {}) \
    FIELD(OptionalReal, fanValueMin, {}) \
    FIELD(OptionalReal, fanValueMiddle, {}) \
    FIELD(OptionalReal, fanValueMax, {}) \
    FIELD(OptionalText, redAddress, {}) \
    FIELD(OptionalText, redFeedbackAddress, {}) \
    FIELD(OptionalText, greenAddress, {}) \
    FIELD(OptionalText, greenFeedbackAddress, {}) \
    FIELD(OptionalText, blueAddress, {}) \
    FIELD(OptionalText, blueFeedbackAddress, {}) \
    FIELD(OptionalText, whiteAddress, {}) \
    FIELD(OptionalText, whiteFeedbackAddress, {}) \
    FIELD(OptionalText, rgbType, {}) \
    FIELD(OptionalText, shutterStopAddress, {}) \
    FIELD(OptionalText, shutterVisualType, {})
