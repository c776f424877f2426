#pragma once

#include <QTimer>

#include <functional>

// Lets a trial script go on, on a later turn of the event loop.
inline void later(const std::function<void()>& done) { QTimer::singleShot(0, done); }
