/*
 * Computes a card's glow by scaling two fixed ellipse shapes to the card's size, then moving them
 * towards the chosen edge. Widths scale with the card's width; heights, blur and vertical offset
 * scale with its height.
 */
#include "ui-kit/BloomGlow.h"

namespace {

struct EllipseShape {
    double widthFactor;
    double heightFactor;
    double blurFactor;
    double offsetFactor;
    double opacity;
};

constexpr EllipseShape shapes[] = {
    {1.1, 0.7, 0.3, 0.58, 0.14},
    {0.55, 0.34, 0.14, 0.5, 0.1},
};

// The light scheme dims the glow and shifts it towards the trailing side.
constexpr double lightOpacityFactor = 0.7;
constexpr double lightHorizontalShift = 0.35;

} // namespace

std::array<BloomEllipse, 2> bloomGlow(QSizeF size, BloomEdge::Value edge, bool dark, double intensity)
{
    const double w = size.width();
    const double h = size.height();
    const double k = dark ? 1.0 : lightOpacityFactor;
    const double dx = dark ? 0.0 : lightHorizontalShift * w;
    std::array<BloomEllipse, 2> glow{};
    for (std::size_t i = 0; i < glow.size(); ++i) {
        const EllipseShape& shape = shapes[i];
        const double dy = (edge == BloomEdge::Top ? -1.0 : 1.0) * shape.offsetFactor * h;
        const QSizeF frameSize(shape.widthFactor * w, shape.heightFactor * h);
        // For a dark 200 x 100 card with the glow at the top, the first ellipse is 220 x 70 around
        // (100, -8), so its frame starts at (-10, -43). In the light scheme the centre moves to x
        // = 170.
        const QPointF centre(w / 2 + dx, h / 2 + dy);
        glow[i] = BloomEllipse{QRectF(centre - QPointF(frameSize.width() / 2, frameSize.height() / 2), frameSize),
                               shape.blurFactor * h, intensity * shape.opacity * k};
    }
    return glow;
}
