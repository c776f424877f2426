#pragma once

#include "platform/DnsSettings.h"

#include <QString>

// What the daemon switches when the DNS configuration is enabled or disabled: the machine's name
// resolution through the chosen encrypted resolver, or back to what it was. Called on the daemon's
// main thread, one call at a time; each call answers whether it worked and, when not, a text for the
// log and the application. turnOn is also called while filtering is on, with new settings, to move to
// them.
struct DnsFilterBackend {
    virtual bool turnOn(const platform::DnsSettings& settings, QString* error) = 0;
    virtual bool turnOff(QString* error) = 0;
    virtual ~DnsFilterBackend() = default;
};
