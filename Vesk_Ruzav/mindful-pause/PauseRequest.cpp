#include "mindful-pause/PauseRequest.h"

// Registered once so that a request can travel in queued signals and QVariants.
static const int pauseRequestMetaType = qRegisterMetaType<PauseRequest>();
