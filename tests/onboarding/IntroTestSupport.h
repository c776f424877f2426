#pragma once

#include "backend/AnalyticsManager.h"
#include "backend/OnboardingAnalytics.h"
#include "onboarding/IntroStepEnvironment.h"

#include "support/TestPlatform.h"
#include "ui-kit/UiKitTestSupport.h"

#include <QStringList>

// The first steps' world: the kit's shared objects (standard defaults, language manager, appearance),
// a funnel over those defaults, recorded analytics and the manual clock; installed as the steps' shared
// environment while it lives.
struct IntroWorld {
    explicit IntroWorld(const QString& systemLanguage = QStringLiteral("en"))
        : kit(systemLanguage)
        , funnel(kit.defaults, t->defaultCenter(), analytics,
                 OnboardingAnalytics::Context{{"welcome_language", "daily_average"}, "en", "3.1.0", [] { return false; }})
    {
        IntroStepEnvironment::setShared(environment());
    }
    ~IntroWorld() { IntroStepEnvironment::setShared(std::nullopt); }

    IntroStepEnvironment environment()
    {
        return {&kit.defaults, kit.language.get(), &funnel, &analytics, &t.clock()};
    }

    // The names of the events sent so far, and forgets them.
    QStringList takeNames()
    {
        QStringList names;
        for (const auto& event : t->analytics().events())
            names << event.name;
        t->analytics().clear();
        return names;
    }
    QList<platform::RecordingAnalytics::Event> events() { return t->analytics().events(); }
    QVariant stored(const char* key) const { return kit.defaults.value(QString::fromLatin1(key)); }

    TestPlatform t;
    KitTestEnvironment kit;
    AnalyticsManager analytics{t->analytics()};
    OnboardingAnalytics funnel;
};
