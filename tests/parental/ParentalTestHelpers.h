#pragma once

// Helpers the parental screens' tests share.

#include "ui-kit/AppAppearance.h"
#include "ui-kit/KitLooks.h"

#include <QQuickItem>

// Whether the item named `name` is in the scene and visible.
inline bool shown(KitScene& scene, const char* name)
{
    QQuickItem* item = scene.find(name);
    return item && item->isVisible();
}
