#pragma once

#include <QString>

// The values both kinds of emergency code are derived from. The parent's Mac, the child's Mac and the
// support desk must use the same ones. The application uses builtIn(): values compiled in from the
// build's settings (the VESK_EMERGENCY_CODE_* and VESK_SUPPORT_CODE_* cache variables), never read from
// anything the user of the Mac can write. A default-constructed value holds the values in use today,
// which are also the build's defaults.
struct EmergencyCodeSecrets {
    // Every code is one of the 900,000 six-digit numbers with a non-zero first digit: the modulus may
    // not be smaller, and with the offset it must keep every code within six digits.
    static constexpr qint64 smallestModulus = 900000;
    static constexpr qint64 smallestCode = 100000;
    static constexpr qint64 largestCode = 999999;

    // The parent's codes: the salt of the hashed text, the hash base and the mixing multiplier.
    QString salt = QStringLiteral("VeskRedav-Emergency-Code-v1");
    qint64 hashBase = 31;
    qint64 multiplier = 2654435761;
    // The final reduction of both kinds: (value mod modulus) + offset.
    qint64 modulus = 900000;
    qint64 offset = 100000;
    // The support code of a date.
    qint64 supportMonthFactor = 37;
    qint64 supportDayFactor = 101;

    // The values compiled into the application.
    static EmergencyCodeSecrets builtIn();

    // Values that make codes as described above, with every step of both computations within signed
    // 64-bit arithmetic. Codes are neither made nor accepted with any other values.
    bool isUsable() const;
};
