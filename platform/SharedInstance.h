#pragma once

#include <memory>

namespace platform {

// Forgets a process-wide instance (`Service::shared()`) that is about to go, unless another has been
// installed since.
template <typename Service>
void forgetShared(const std::unique_ptr<Service>& instance)
{
    if (instance && Service::shared() == instance.get())
        Service::setShared(nullptr);
}

} // namespace platform
