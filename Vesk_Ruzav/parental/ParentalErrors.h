#pragma once

#include <exception>

// True for a request that was cancelled rather than failed, judged by the error's type alone.
bool isCancellation(const std::exception& error);
