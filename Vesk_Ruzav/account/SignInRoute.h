#pragma once

#include <functional>

// The one way a screen asks for the account sign-in. The composition root installs what starts it (the
// account session's browser sign-in); until one is installed, or after it is taken away, a request does
// nothing and isReady() is false. GUI thread only.
namespace SignInRoute {

void install(std::function<void()> start);
bool isReady();
// Starts the sign-in, when a way to it is installed.
void request();

} // namespace SignInRoute
