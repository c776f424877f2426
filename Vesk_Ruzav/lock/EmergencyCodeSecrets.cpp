/*
 * Takes the numbers and the salt of the emergency codes from the build's macros and holds one
 * range test, applied to the macros while compiling and to a value's own members at run time.
 */
#include "lock/EmergencyCodeSecrets.h"

#include "lock/EmergencyCodeSecretsBuild.h"

namespace {

constexpr bool usable(qint64 hashBase, qint64 multiplier, qint64 modulus, qint64 offset, qint64 monthFactor,
                      qint64 dayFactor)
{
    // The two lower bounds and the upper one leave a single pair of modulus and offset: 900000 +
    // 100000 - 1 = 999999 passes, while a modulus of 900001 would reach 1000000 and fail.
    return hashBase >= 2 && hashBase <= 65535 && multiplier >= 1 && multiplier <= (qint64(1) << 32)
        && modulus >= EmergencyCodeSecrets::smallestModulus && offset >= EmergencyCodeSecrets::smallestCode
        && modulus + offset - 1 <= EmergencyCodeSecrets::largestCode && monthFactor >= 1 && monthFactor <= 1000000
        && dayFactor >= 1 && dayFactor <= 1000000;
}

static_assert(usable(VESK_EMERGENCY_CODE_HASH_BASE, VESK_EMERGENCY_CODE_MULTIPLIER, VESK_EMERGENCY_CODE_MODULUS,
                     VESK_EMERGENCY_CODE_OFFSET, VESK_SUPPORT_CODE_MONTH_FACTOR, VESK_SUPPORT_CODE_DAY_FACTOR),
              "the emergency code values of this build make codes outside the six-digit range");

} // namespace

EmergencyCodeSecrets EmergencyCodeSecrets::builtIn()
{
    EmergencyCodeSecrets s;
    s.salt = QStringLiteral(VESK_EMERGENCY_CODE_SALT);
    s.hashBase = VESK_EMERGENCY_CODE_HASH_BASE;
    s.multiplier = VESK_EMERGENCY_CODE_MULTIPLIER;
    s.modulus = VESK_EMERGENCY_CODE_MODULUS;
    s.offset = VESK_EMERGENCY_CODE_OFFSET;
    s.supportMonthFactor = VESK_SUPPORT_CODE_MONTH_FACTOR;
    s.supportDayFactor = VESK_SUPPORT_CODE_DAY_FACTOR;
    return s;
}

bool EmergencyCodeSecrets::isUsable() const
{
    // The salt is tested here alone, because the compile-time test covers only the numbers.
    return !salt.isEmpty() && usable(hashBase, multiplier, modulus, offset, supportMonthFactor, supportDayFactor);
}
