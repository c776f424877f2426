#pragma once

#include "account/DeviceRoleState.h"
#include "account/ParentUnlock.h"
#include "app/MainTabViewModel.h"
#include "app/PushNavigationRouter.h"
#include "app/SidebarViewModel.h"
#include "blocking/UsageTracker.h"
#include "support/TestPlatform.h"
#include "ui-kit/UiKitTestSupport.h"

#include "platform/UrlOpener.h"

// The main view's shared objects over a private platform, installed while the fixture lives: the kit's
// (language, appearance, card stack), the tabs' and the sidebar's (2 h 5 min of application time today,
// signed in as "Aisha Rahman" without a picture).
struct MainViewWorld {
    explicit MainViewWorld(DeviceRole role)
        : roleState(DeviceRoleStore(platform->keychain()), platform->standardDefaults(), platform->defaultCenter(), unlock)
        , tabs(MainTabViewModel::Collaborators{&platform.clock(), &platform->defaultCenter(), &roleState,
                                               &platform->analytics(), &opener, &router, &kit.presenter, nullptr})
        , sidebar(platform.clock(),
                  {[] {},
                   [](const QString& dayKey) {
                       UsageTracker day(dayKey);
                       day.seconds = {{"com.editor", 7500}, {"web:example.com", 900}};
                       return day;
                   }},
                  {[] { return true; },
                   [] {
                       UserProfileUIModel profile;
                       profile.name = QStringLiteral("Aisha Rahman");
                       return std::optional(profile);
                   },
                   [] {}})
    {
        roleState.setRole(role);
        MainTabViewModel::setShared(&tabs);
        SidebarViewModel::setShared(&sidebar);
    }
    ~MainViewWorld()
    {
        MainTabViewModel::setShared(nullptr);
        SidebarViewModel::setShared(nullptr);
    }

    KitTestEnvironment kit;
    TestPlatform platform;
    ParentUnlock unlock;
    DeviceRoleState roleState;
    platform::RecordingUrlOpener opener;
    PushNavigationRouter router;
    MainTabViewModel tabs;
    SidebarViewModel sidebar;
};
