#pragma once

#include <QString>

// One application installed on a child's device, as the parental client lists it.
struct InstalledApp {
    QString packageName; // the application's identifier on the device
    QString appName;
    bool isSystemApp = false;

    // The name to show: the application's name, or its package name when it has none.
    QString displayName() const { return appName.isEmpty() ? packageName : appName; }
    // The first character of the display name, upper-cased; empty when the name is.
    QString initial() const { return displayName().left(1).toUpper(); }

    bool operator==(const InstalledApp&) const = default;
};
