#pragma once

#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

#include <array>

// The edge of a bloom card along which its glow lies.
namespace BloomEdge {
Q_NAMESPACE
QML_ELEMENT
enum Value { Top, Bottom };
Q_ENUM_NS(Value)
} // namespace BloomEdge

// One blurred ellipse of a bloom card's glow, in the card's own coordinates.
struct BloomEllipse {
    QRectF frame;       // the ellipse before blurring
    double blurRadius;  // points
    double opacity;     // of the tint
};

// The two ellipses of the glow of a card of `size`, the second drawn over the first: each centred,
// shifted along the glow's edge and, in the light scheme, to the right; `intensity` scales the opacity.
std::array<BloomEllipse, 2> bloomGlow(QSizeF size, BloomEdge::Value edge, bool dark, double intensity);
