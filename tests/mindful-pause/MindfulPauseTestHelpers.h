#pragma once

// Helpers the mindful pause's tests share.

#include "ui-kit/UiKitTestSupport.h"

#include <QByteArray>

// The looks the screens are drawn in.
inline const char* const looks[] = {"en", "ar", "dark"};

// English, Arabic (right to left) or the dark appearance.
inline void applyLook(KitTestEnvironment& kit, const char* look)
{
    if (QByteArray(look) == "ar")
        kit.language->setSelectedLanguage(QStringLiteral("ar"));
    if (QByteArray(look) == "dark")
        AppAppearance::save(AppAppearance::dark);
}

// How often a pause was let go and how often it went on to its target.
struct Outcomes {
    int letGo = 0;
    int continued = 0;
};
