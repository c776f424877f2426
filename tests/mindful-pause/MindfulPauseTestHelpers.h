#pragma once

// Helpers the mindful pause's tests share.

#include "ui-kit/KitLooks.h"

// How often a pause was let go and how often it went on to its target.
struct Outcomes {
    int letGo = 0;
    int continued = 0;
};
