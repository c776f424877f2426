#pragma once

#include <memory>

class SiteFaviconLoader;

namespace platform {
class Platform;
}

// The website targets' services: the one website-icon loader, with the icon service's address of the
// machine's configuration ("site-icons"), timing its fetches on the platform's clock.
class WebsitesServices {
public:
    explicit WebsitesServices(platform::Platform& platform);
    ~WebsitesServices();
    WebsitesServices(const WebsitesServices&) = delete;
    WebsitesServices& operator=(const WebsitesServices&) = delete;

    // Makes the loader the process-wide one (`SiteFaviconLoader::shared()`), or forgets it again.
    void installShared();
    void uninstallShared();

    std::unique_ptr<SiteFaviconLoader> favicons;
};
