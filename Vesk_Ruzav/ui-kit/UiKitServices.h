#pragma once

#include <functional>
#include <memory>

class ApplicationAppearance;
class LanguageManager;
class MacModalPresenter;

namespace platform {
class Defaults;
}

// The interface kit's shared objects: the language, the appearance and the card stack. Built before any
// view is loaded; `parentUnlocked` tells the card stack whether a parent unlock is in force.
class UiKitServices {
public:
    UiKitServices(platform::Defaults& standardDefaults, std::function<bool()> parentUnlocked);
    ~UiKitServices();
    UiKitServices(const UiKitServices&) = delete;
    UiKitServices& operator=(const UiKitServices&) = delete;

    void installShared();
    void uninstallShared();
    // The stored language, then the stored appearance.
    void apply();

    std::unique_ptr<LanguageManager> language;
    std::unique_ptr<ApplicationAppearance> appearance;
    std::unique_ptr<MacModalPresenter> modalPresenter;
};
