#pragma once

// Whether texts stand out from what they are drawn on.

#include "UiKitTestSupport.h"

#include <QQuickItem>

#include <gtest/gtest.h>

// `top` laid over the opaque `bottom` by its alpha: the colour a translucent text or fill shows.
inline QColor laidOver(const QColor& top, const QColor& bottom)
{
    const double a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + bottom.redF() * (1 - a)),
                            float(top.greenF() * a + bottom.greenF() * (1 - a)),
                            float(top.blueF() * a + bottom.blueF() * (1 - a)));
}

// Every visible text inside a visible button under `item` (a control button whose `background` is an
// opaque fill) reads at 4.5 to 1 at least on that fill. A translucent fill, which takes its look
// from what lies under it, is left to the palette's own check.
inline void expectButtonTitlesRead(QQuickItem* item, const QString& where)
{
    if (!item || !item->isVisible())
        return;
    const bool button = item->inherits("QQuickAbstractButton");
    auto* background = button ? item->property("background").value<QQuickItem*>() : nullptr;
    auto* content = button ? item->property("contentItem").value<QQuickItem*>() : nullptr;
    const QColor fill = background ? background->property("color").value<QColor>() : QColor();
    if (content && fill.isValid() && fill.alpha() == 255) {
        QList<QQuickItem*> pending{content};
        while (!pending.isEmpty()) {
            QQuickItem* child = pending.takeLast();
            if (!child->isVisible())
                continue;
            pending << child->childItems();
            if (!child->inherits("QQuickText"))
                continue;
            const QColor text = child->property("color").value<QColor>();
            EXPECT_GE(contrastRatio(laidOver(text, fill), fill), 4.5)
                << where.toStdString() << ": \"" << child->property("text").toString().toStdString() << "\" ("
                << text.name(QColor::HexArgb).toStdString() << " on " << fill.name().toStdString() << ")";
        }
    }
    for (QQuickItem* child : item->childItems())
        expectButtonTitlesRead(child, where);
}
