#pragma once

#include "platform/Keychain.h"

#include <memory>

namespace platform {

// The keychain of the running application: the desktop's Secret Service when one answers on the session
// bus; otherwise an in-memory keychain, announced by one warning, whose secrets last for this run only.
// Secrets never fall back to plain files.
std::unique_ptr<Keychain> makeSystemKeychain();

} // namespace platform
