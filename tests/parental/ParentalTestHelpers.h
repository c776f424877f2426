#pragma once

// Helpers the parental screens' tests share.

#include "ui-kit/AppAppearance.h"
#include "ui-kit/UiKitTestSupport.h"

#include <QByteArray>
#include <QQuickItem>

// The looks each screen is pictured in: English, Arabic (right to left) and dark.
inline const char* const looks[] = {"en", "ar", "dark"};

inline void applyLook(KitTestEnvironment& kit, const char* look)
{
    if (QByteArray(look) == "ar")
        kit.language->setSelectedLanguage(QStringLiteral("ar"));
    if (QByteArray(look) == "dark")
        AppAppearance::save(AppAppearance::dark);
}

// Whether the item named `name` is in the scene and visible.
inline bool shown(KitScene& scene, const char* name)
{
    QQuickItem* item = scene.find(name);
    return item && item->isVisible();
}
