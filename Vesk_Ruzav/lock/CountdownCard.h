#pragma once

#include <QString>

// The one countdown text of the emergency roads (the emergency quit's panel, the pass screens).
class CountdownCard {
public:
    // "%d:%02d" of whole minutes and seconds: the seconds are rounded up, negative ones taken as 0
    // (299.5 s -> "5:00", 0.5 s -> "0:01", -3 s -> "0:00").
    static QString timeText(double seconds);
};
