#pragma once

#include "platform/Keychain.h"

#include <memory>

namespace platform {

// The keychain of the running application: the desktop's Secret Service when one answers on the session
// bus; otherwise, announced by one warning, a keychain that answers notAvailable to every call, so that
// the PIN, its lockout, the used codes and uninstall protection read as locked and on rather than as
// never set. Secrets never fall back to memory that passes for storage, nor to plain files.
std::unique_ptr<Keychain> makeSystemKeychain();

} // namespace platform
