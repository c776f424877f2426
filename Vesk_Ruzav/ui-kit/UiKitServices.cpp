#include "ui-kit/UiKitServices.h"

#include "ui-kit/AppAppearance.h"
#include "ui-kit/LanguageManager.h"
#include "ui-kit/MacModalPresenter.h"

#include "platform/SharedInstance.h"

using platform::forgetShared;

UiKitServices::UiKitServices(platform::Defaults& standardDefaults, std::function<bool()> parentUnlocked)
    : language(std::make_unique<LanguageManager>(standardDefaults))
    , appearance(std::make_unique<ApplicationAppearance>(standardDefaults, false))
    , modalPresenter(std::make_unique<MacModalPresenter>(std::move(parentUnlocked)))
{
}

UiKitServices::~UiKitServices()
{
    uninstallShared();
    modalPresenter.reset();
    appearance.reset();
    language.reset();
}

void UiKitServices::installShared()
{
    LanguageManager::setShared(language.get());
    ApplicationAppearance::setShared(appearance.get());
    MacModalPresenter::setShared(modalPresenter.get());
}

void UiKitServices::uninstallShared()
{
    forgetShared(modalPresenter);
    forgetShared(appearance);
    forgetShared(language);
}

void UiKitServices::apply()
{
    language->applyLanguage();
    AppAppearance::apply();
}
