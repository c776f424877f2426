#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The wrapping layout of the guard editors' chips: items go left to right at their ideal sizes, and a new
// row starts when the next item would overflow the width. An item wider than the width is never shrunk:
// it sits alone in its row, which is then wider than the width. Rows hang from the top edge and start at
// the leading edge; within a row every item is top-aligned. No cache: every pass rebuilds the rows.
class FlowLayout {
public:
    struct Row {
        QList<int> indices; // positions in the item list, in order
        qreal width = 0;    // the items' widths plus one spacing between each pair of neighbours
        qreal height = 0;   // the tallest item's height
        bool operator==(const Row&) const = default;
    };

    // The rows of items of these ideal sizes within `maxWidth`. Equality still fits; no items, no rows.
    static QList<Row> rows(const QList<QSizeF>& sizes, qreal maxWidth, qreal spacing);

    // The size the layout takes for a proposed width (none: the width is open). It claims the whole
    // proposed width, however narrow its rows; with the width open, the widest row's width.
    static QSizeF measure(const QList<QSizeF>& sizes, std::optional<qreal> proposedWidth, qreal spacing);

    // The top-leading corner of each item, in item order, inside `bounds`.
    static QList<QPointF> place(const QList<QSizeF>& sizes, const QRectF& bounds, qreal spacing);
};

// The same arithmetic for the QML item FlowLayout.
class FlowLayoutArithmetic : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // `sizes` are the items' ideal sizes; `width` the width to fill (negative: open). Answers
    // {width, height, positions: [point, ...]}, the positions from the top-leading corner.
    Q_INVOKABLE QVariantMap arrange(const QVariantList& sizes, qreal width, qreal spacing) const;
};
