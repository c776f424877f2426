#pragma once

#include "ui-kit/UiKitTestSupport.h"

#include <QByteArray>

// The looks a screen test draws its screens in: English, Arabic (right to left) and dark.
inline const char* const looks[] = {"en", "ar", "dark"};

// Puts the kit in one of `looks`: "ar" selects the Arabic language, "dark" the dark appearance.
inline void applyLook(KitTestEnvironment& kit, const char* look)
{
    if (QByteArray(look) == "ar")
        kit.language->setSelectedLanguage(QStringLiteral("ar"));
    if (QByteArray(look) == "dark")
        AppAppearance::save(AppAppearance::dark);
}
