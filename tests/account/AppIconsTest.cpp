#include "account/AppIcons.h"

#include "support/TestPlatform.h"

#include <gtest/gtest.h>

namespace {

TEST(AppIcons, ClearEmptiesTheCachesAndRemovesBothKeys)
{
    TestPlatform t;
    platform::Defaults& defaults = t->standardDefaults();
    defaults.set("unrelated", 1);
    {
        AppIcons icons(defaults);
        icons.store("com.example.app", QUrl("https://cdn.example/app.png"), "Example");
    }

    AppIcons icons(defaults); // the stored caches come back
    EXPECT_EQ(icons.iconUrl("com.example.app"), QUrl("https://cdn.example/app.png"));
    EXPECT_EQ(icons.name("com.example.app"), "Example");

    icons.clear();

    EXPECT_TRUE(icons.iconUrls().isEmpty());
    EXPECT_TRUE(icons.names().isEmpty());
    EXPECT_FALSE(defaults.contains("managedAppIcons"));
    EXPECT_FALSE(defaults.contains("managedAppIconsNames"));
    EXPECT_TRUE(defaults.contains("unrelated"));
}

} // namespace
