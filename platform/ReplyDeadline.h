#pragma once

#include "platform/Clock.h"

#include <functional>
#include <memory>

class QNetworkReply;

namespace platform {

// Aborts `reply` once `timeout` has passed on `clock`, unless it has finished by then; `timedOut` runs
// just before the abort. The abort is posted to the reply's event loop rather than made inside the clock's
// callback: aborting finishes the reply at once, and whoever awaits it would otherwise carry on, and may
// destroy this very timer, while the clock is still firing it. Keep the returned timer for as long as the
// request runs; dropping it cancels the deadline.
[[nodiscard]] std::unique_ptr<Timer> abortAfter(Clock& clock, QNetworkReply* reply, Duration timeout,
                                                std::function<void()> timedOut = {});

} // namespace platform
