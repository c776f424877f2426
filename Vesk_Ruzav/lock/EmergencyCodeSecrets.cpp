#include "lock/EmergencyCodeSecrets.h"

#include "platform/Defaults.h"

#include <QVariant>

namespace {

// A stored whole number within [low, high]; otherwise `fallback`.
qint64 storedNumber(const platform::Defaults& defaults, const char* key, qint64 fallback, qint64 low, qint64 high)
{
    const QVariant value = defaults.value(QLatin1String(key));
    if (!value.isValid())
        return fallback;
    const int type = value.typeId();
    if (type != QMetaType::Int && type != QMetaType::LongLong && type != QMetaType::UInt
        && type != QMetaType::ULongLong)
        return fallback;
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    return ok && number >= low && number <= high ? number : fallback;
}

} // namespace

EmergencyCodeSecrets EmergencyCodeSecrets::fromDefaults(const platform::Defaults& defaults)
{
    EmergencyCodeSecrets s;
    if (const std::optional<QString> salt = defaults.string(QLatin1String(saltKey));
        salt && !salt->isEmpty() && defaults.value(QLatin1String(saltKey)).typeId() == QMetaType::QString)
        s.salt = *salt;
    // Bounded so that no step of either computation leaves signed 64-bit arithmetic.
    s.hashBase = storedNumber(defaults, hashBaseKey, s.hashBase, 2, 65535);
    s.multiplier = storedNumber(defaults, multiplierKey, s.multiplier, 1, qint64(1) << 32);
    const qint64 modulus = storedNumber(defaults, modulusKey, s.modulus, 1, 900000);
    const qint64 offset = storedNumber(defaults, offsetKey, s.offset, 100000, 999999);
    // Only a pair that keeps every code within six digits is taken.
    if (offset + modulus <= 1000000) {
        s.modulus = modulus;
        s.offset = offset;
    }
    s.supportMonthFactor = storedNumber(defaults, supportMonthFactorKey, s.supportMonthFactor, 1, 1000000);
    s.supportDayFactor = storedNumber(defaults, supportDayFactorKey, s.supportDayFactor, 1, 1000000);
    return s;
}
