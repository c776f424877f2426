#pragma once

#include "platform/Accessibility.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QUrl>

#include <concepts>
#include <optional>

// The one way the watchers read other applications' accessibility: each helper reads one attribute
// of one element and gives none when the call fails (no permission, the process gone, the element
// destroyed, the attribute missing) or when the value is of another kind. Nothing is reported.
// GUI thread; the calls block until the other application answers.

std::optional<QString> axStringAttribute(const platform::AXElement& element, const QString& attribute);
std::optional<QUrl> axURLAttribute(const platform::AXElement& element, const QString& attribute);
std::optional<bool> axBoolAttribute(const platform::AXElement& element, const QString& attribute);
std::optional<QList<platform::AXElement>> axElementsAttribute(const platform::AXElement& element,
                                                              const QString& attribute);
std::optional<platform::AXElement> axElementAttribute(const platform::AXElement& element, const QString& attribute);

template <typename T>
concept AXGeometry = std::same_as<T, QPointF> || std::same_as<T, QSizeF> || std::same_as<T, QRectF>;

// A geometry value (point, size or rectangle) of the requested kind.
template <AXGeometry Geometry>
std::optional<Geometry> axGeometryAttribute(const platform::AXElement& element, const QString& attribute);

extern template std::optional<QPointF> axGeometryAttribute<QPointF>(const platform::AXElement&, const QString&);
extern template std::optional<QSizeF> axGeometryAttribute<QSizeF>(const platform::AXElement&, const QString&);
extern template std::optional<QRectF> axGeometryAttribute<QRectF>(const platform::AXElement&, const QString&);

// The element's frame from "AXPosition" and "AXSize", in global coordinates with the origin at the top
// left of the first screen and y downwards (what ShieldOverlay.show expects). None when either read
// fails or the width is not above 0; a height of 0 is accepted.
std::optional<QRectF> axFrame(const platform::AXElement& element);

// Asks an application that builds its accessibility tree only on request to build it: sets
// "AXEnhancedUserInterface" and then "AXManualAccessibility" to true on its application element.
// Results are ignored.
void wakeAccessibility(platform::Accessibility& accessibility, qint64 processIdentifier);
