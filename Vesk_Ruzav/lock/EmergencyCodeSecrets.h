#pragma once

#include <QString>

namespace platform {
class Defaults;
}

// The values both kinds of emergency code are derived from. The parent's Mac, the child's Mac and the
// support desk must use the same ones, so the defaults below are the values in use everywhere; each can
// be replaced through its standard-defaults key (a deployment that changes them must change them on
// every side). A stored value that is missing, of the wrong type or out of range gives the default.
struct EmergencyCodeSecrets {
    static constexpr const char* saltKey = "emergencyCodes.salt";
    static constexpr const char* hashBaseKey = "emergencyCodes.hashBase";
    static constexpr const char* multiplierKey = "emergencyCodes.multiplier";
    static constexpr const char* modulusKey = "emergencyCodes.modulus";
    static constexpr const char* offsetKey = "emergencyCodes.offset";
    static constexpr const char* supportMonthFactorKey = "supportCode.monthFactor";
    static constexpr const char* supportDayFactorKey = "supportCode.dayFactor";

    // The parent's codes: the salt of the hashed text, the hash base and the mixing multiplier.
    QString salt = QStringLiteral("VeskRedav-Emergency-Code-v1");
    qint64 hashBase = 31;
    qint64 multiplier = 2654435761;
    // The final reduction of both kinds: (value mod modulus) + offset, always six digits, never a leading 0.
    qint64 modulus = 900000;
    qint64 offset = 100000;
    // The support code of a date.
    qint64 supportMonthFactor = 37;
    qint64 supportDayFactor = 101;

    static EmergencyCodeSecrets fromDefaults(const platform::Defaults& defaults);
};
