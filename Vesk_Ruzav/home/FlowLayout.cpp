/*
 * Breaks a list of item sizes into rows greedily, then derives the total size and the item corners
 * from those rows. measure() and place() both rebuild them through rows(), so they agree only when
 * given the same width and spacing; arrange() sees to that for QML.
 */
#include "home/FlowLayout.h"

#include <algorithm>

QList<FlowLayout::Row> FlowLayout::rows(const QList<QSizeF>& sizes, qreal maxWidth, qreal spacing)
{
    QList<Row> result;
    Row current;
    for (int i = 0; i < sizes.size(); ++i) {
        const qreal w = sizes[i].width();
        const qreal h = sizes[i].height();
        // With spacing 10 and maxWidth 100, widths 40, 40 and 30 give a row of 90; the third would
        // make 130 and wraps. The emptiness test lets an over-wide item in and keeps empty rows
        // out.
        if (!current.indices.isEmpty() && spacing + current.width + w > maxWidth) {
            result.append(current);
            current = Row{};
        }
        const qreal lead = current.indices.isEmpty() ? 0 : spacing;
        current.height = std::max(current.height, h);
        current.width += lead + w;
        current.indices.append(i);
    }
    if (!current.indices.isEmpty())
        result.append(current);
    return result;
}

QSizeF FlowLayout::measure(const QList<QSizeF>& sizes, std::optional<qreal> proposedWidth, qreal spacing)
{
    // An infinite width keeps everything in one row.
    const QList<Row> built = rows(sizes, proposedWidth.value_or(qInf()), spacing);
    qreal height = 0;
    qreal widest = 0;
    for (const Row& row : built) {
        height += row.height;
        widest = std::max(widest, row.width);
    }
    if (!built.isEmpty())
        height += spacing * qreal(built.size() - 1);
    return {proposedWidth.value_or(widest), height};
}

QList<QPointF> FlowLayout::place(const QList<QSizeF>& sizes, const QRectF& bounds, qreal spacing)
{
    QList<QPointF> positions(sizes.size());
    qreal y = bounds.top();
    for (const Row& row : rows(sizes, bounds.width(), spacing)) {
        qreal x = bounds.left();
        for (int index : row.indices) {
            positions[index] = QPointF(x, y);
            x += sizes[index].width() + spacing;
        }
        y += row.height + spacing;
    }
    return positions;
}

QVariantMap FlowLayoutArithmetic::arrange(const QVariantList& sizes, qreal width, qreal spacing) const
{
    QList<QSizeF> ideal;
    ideal.reserve(sizes.size());
    for (const QVariant& size : sizes)
        ideal.append(size.toSizeF());
    // Zero is a real width, not an open one.
    const std::optional<qreal> proposed = width >= 0 ? std::optional<qreal>(width) : std::nullopt;
    const QSizeF measured = FlowLayout::measure(ideal, proposed, spacing);
    QVariantList positions;
    // With the width open, place() is bounded by the measured width.
    const QRectF bounds(0, 0, proposed.value_or(measured.width()), measured.height());
    for (const QPointF& point : FlowLayout::place(ideal, bounds, spacing))
        positions.append(point);
    return {{QStringLiteral("width"), measured.width()},
            {QStringLiteral("height"), measured.height()},
            {QStringLiteral("positions"), positions}};
}
