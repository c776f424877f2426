// Built only while MindfulPauseStats.cpp is absent: the statistics' meta-object (compiled with the
// module) needs the destructor.
#include "mindful-pause/MindfulPauseStats.h"

MindfulPauseStats::~MindfulPauseStats() = default;
