#include "watchers/AXHelpers.h"

using platform::AXElement;
using platform::AXValue;

namespace {

template <typename T>
std::optional<T> read(const AXElement& element, const QString& attribute)
{
    if (element.isNull())
        return std::nullopt;
    platform::AXAttributeResult result = element.accessibility()->copyAttributeValue(element, attribute);
    if (!result.ok())
        return std::nullopt;
    if (auto* value = std::get_if<T>(&result.value))
        return std::move(*value);
    return std::nullopt;
}

} // namespace

std::optional<QString> axStringAttribute(const AXElement& element, const QString& attribute)
{
    return read<QString>(element, attribute);
}

std::optional<QUrl> axURLAttribute(const AXElement& element, const QString& attribute)
{
    return read<QUrl>(element, attribute);
}

std::optional<bool> axBoolAttribute(const AXElement& element, const QString& attribute)
{
    return read<bool>(element, attribute);
}

std::optional<QList<AXElement>> axElementsAttribute(const AXElement& element, const QString& attribute)
{
    return read<QList<AXElement>>(element, attribute);
}

std::optional<AXElement> axElementAttribute(const AXElement& element, const QString& attribute)
{
    return read<AXElement>(element, attribute);
}

template <AXGeometry Geometry>
std::optional<Geometry> axGeometryAttribute(const AXElement& element, const QString& attribute)
{
    return read<Geometry>(element, attribute);
}

template std::optional<QPointF> axGeometryAttribute<QPointF>(const AXElement&, const QString&);
template std::optional<QSizeF> axGeometryAttribute<QSizeF>(const AXElement&, const QString&);
template std::optional<QRectF> axGeometryAttribute<QRectF>(const AXElement&, const QString&);

std::optional<QRectF> axFrame(const AXElement& element)
{
    const auto position = axGeometryAttribute<QPointF>(element, QString::fromLatin1(platform::ax_attribute::position));
    if (!position)
        return std::nullopt;
    const auto size = axGeometryAttribute<QSizeF>(element, QString::fromLatin1(platform::ax_attribute::size));
    if (!size || !(size->width() > 0))
        return std::nullopt;
    return QRectF(*position, *size);
}

void wakeAccessibility(platform::Accessibility& accessibility, qint64 processIdentifier)
{
    const AXElement application = accessibility.applicationElement(processIdentifier);
    accessibility.setAttributeValue(application, QString::fromLatin1(platform::ax_attribute::enhancedUserInterface), true);
    accessibility.setAttributeValue(application, QString::fromLatin1(platform::ax_attribute::manualAccessibility), true);
}
