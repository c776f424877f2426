#include "home/FlowLayout.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct FlowCase {
    const char* name;
    QList<QSizeF> sizes;
    std::optional<qreal> width; // none: open
    QList<QList<int>> rows;
    QSizeF measured;
};

QList<QSizeF> widths(std::initializer_list<qreal> ws, qreal height = 30)
{
    QList<QSizeF> sizes;
    for (qreal w : ws)
        sizes.append(QSizeF(w, height));
    return sizes;
}

} // namespace

// The rows and the measured size, spacing 8, for the cases that decide where a row breaks.
TEST(EditorsFlowLayout, RowsAndMeasure)
{
    const FlowCase cases[] = {
        {"no items, proposed width", {}, 300.0, {}, QSizeF(300, 0)},
        {"no items, open width", {}, std::nullopt, {}, QSizeF(0, 0)},
        {"widths and spacings exactly the width stay in one row", widths({30, 30, 30}), 106.0, {{0, 1, 2}},
         QSizeF(106, 30)},
        {"one point less breaks the last off", widths({30, 30, 30}), 105.0, {{0, 1}, {2}}, QSizeF(105, 68)},
        {"an item wider than the width sits alone, the next starts a row", widths({20, 150, 20}), 100.0,
         {{0}, {1}, {2}}, QSizeF(100, 106)},
        {"a too-wide first item is not preceded by an empty row", widths({150, 20}), 100.0, {{0}, {1}},
         QSizeF(100, 68)},
        {"open width: one row as wide as the items and spacings", widths({30, 40, 50}), std::nullopt, {{0, 1, 2}},
         QSizeF(136, 30)},
        {"the layout claims the whole proposed width, however narrow its rows", widths({10}), 500.0, {{0}},
         QSizeF(500, 30)},
        {"three rows of 30, 30 and 20 measure 96", {QSizeF(60, 30), QSizeF(60, 30), QSizeF(60, 20)}, 100.0,
         {{0}, {1}, {2}}, QSizeF(100, 96)},
    };
    for (const FlowCase& c : cases) {
        SCOPED_TRACE(c.name);
        QList<QList<int>> rows;
        for (const FlowLayout::Row& row : FlowLayout::rows(c.sizes, c.width.value_or(qInf()), 8))
            rows.append(row.indices);
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(FlowLayout::measure(c.sizes, c.width, 8), c.measured);
    }
}

// Rows are as tall as their tallest item; items hang from the row's top, start at the bounds' leading
// edge, and the next row starts that height plus the spacing lower.
TEST(EditorsFlowLayout, PlacesTopAlignedFromTheBoundsCorner)
{
    const QList<QSizeF> sizes = {QSizeF(40, 20), QSizeF(40, 34), QSizeF(40, 10), QSizeF(200, 12)};
    const QList<FlowLayout::Row> rows = FlowLayout::rows(sizes, 100, 8);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], (FlowLayout::Row{{0, 1}, 88, 34}));
    EXPECT_EQ(rows[2].width, 200); // wider than the bounds: it overflows on the trailing side

    const QList<QPointF> placed = FlowLayout::place(sizes, QRectF(5, 7, 100, 0), 8);
    EXPECT_EQ(placed, (QList<QPointF>{QPointF(5, 7), QPointF(53, 7), QPointF(5, 49), QPointF(5, 67)}));
}
