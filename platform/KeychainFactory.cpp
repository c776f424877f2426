#include "platform/KeychainFactory.h"

#include "platform/SecretServiceKeychain.h"

#include <QtGlobal>

namespace platform {

std::unique_ptr<Keychain> makeSystemKeychain()
{
    if (SecretServiceKeychain::isAvailable())
        return std::make_unique<SecretServiceKeychain>();
    qWarning("No Secret Service on the session bus: secure storage is unavailable for this run; "
             "what it protects stays locked and nothing is stored.");
    return std::make_unique<UnavailableKeychain>();
}

} // namespace platform
