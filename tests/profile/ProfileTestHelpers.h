#pragma once

// Helpers the profile screens' tests share.

#include "ui-kit/AppAppearance.h"
#include "ui-kit/UiKitTestSupport.h"

// Sets the kit's language for `look` ("en", "ar", or "dark" in English) and the dark appearance for "dark".
inline void applyLook(KitTestEnvironment& kit, const QString& look)
{
    kit.language->setSelectedLanguage(look == "dark" ? QStringLiteral("en") : look);
    if (look == "dark")
        kit.appearance.save(AppAppearance::dark);
}
