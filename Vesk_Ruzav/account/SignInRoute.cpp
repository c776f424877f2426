#include "account/SignInRoute.h"

namespace {

std::function<void()>& installedStart()
{
    static std::function<void()> start;
    return start;
}

} // namespace

namespace SignInRoute {

void install(std::function<void()> start)
{
    installedStart() = std::move(start);
}

bool isReady()
{
    return bool(installedStart());
}

void request()
{
    // A copy: the sign-in may install another route while it starts.
    if (const std::function<void()> start = installedStart())
        start();
}

} // namespace SignInRoute
