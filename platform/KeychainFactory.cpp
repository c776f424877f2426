#include "platform/KeychainFactory.h"

#include "platform/MemoryKeychain.h"
#include "platform/SecretServiceKeychain.h"

#include <QtGlobal>

namespace platform {

std::unique_ptr<Keychain> makeSystemKeychain()
{
    if (SecretServiceKeychain::isAvailable())
        return std::make_unique<SecretServiceKeychain>();
    qWarning("No Secret Service on the session bus: secrets are kept in memory for this run only "
             "and will be gone when the application quits.");
    return std::make_unique<MemoryKeychain>();
}

} // namespace platform
