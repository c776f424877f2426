#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// The root address of the prayer-data service (its manifest and the Hijri month tables lie below it).
// HTTPS by default; the machine's configuration ("prayer-data" in /etc/vesk-redav/services.conf) moves it
// from the build's address; a test or a trial run points it at a local server by installing an override (a trial
// run may take it from the environment variable VESK_PRAYER_DATA_URL, which the application itself never
// reads). Plain HTTP is taken only for this machine's own loopback addresses.
namespace PrayerDataAddress {

inline constexpr const char* environmentVariable = "VESK_PRAYER_DATA_URL";

// The build's service root.
QUrl defaultRoot();
// The root in effect: the override's when it names an https address with a host or an http address of a
// loopback host; otherwise the machine's configured one, else the build's (the first refusal of an
// override says so on the console). Ends in "/".
QUrl root();
// The override's root, or nothing (with the reason in `refusal`) when it is not acceptable.
std::optional<QUrl> configuredRoot(const QString& configured, QString* refusal = nullptr);
// Trial runs and tests: the text of the root answered from now on (nothing returns to the machine's or the
// build's).
void setOverride(std::optional<QString> configured);
std::optional<QString> currentOverride();
// Trial runs only: the override is VESK_PRAYER_DATA_URL when it is set.
void overrideFromEnvironment();

} // namespace PrayerDataAddress
