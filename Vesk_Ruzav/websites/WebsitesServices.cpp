/*
 * Builds the website-icon loader and lends it to the process as a raw pointer, keeping ownership.
 */
#include "websites/WebsitesServices.h"

#include "platform/Platform.h"
#include "websites/ItemRow.h"

WebsitesServices::WebsitesServices(platform::Platform& platform)
    : favicons(std::make_unique<SiteFaviconLoader>(platform.clock(),
                                                   FaviconServiceSettings::fromConfiguration()))
{
}

WebsitesServices::~WebsitesServices()
{
    // Members are destroyed after this body, so the loader still exists here.
    uninstallShared();
}

void WebsitesServices::installShared()
{
    SiteFaviconLoader::setShared(favicons.get());
}

void WebsitesServices::uninstallShared()
{
    // Another instance's loader, installed later, stays shared.
    if (SiteFaviconLoader::shared() == favicons.get())
        SiteFaviconLoader::setShared(nullptr);
}
