/*
 * Makes and checks numeric codes that carry a duration without being stored anywhere here. A code
 * is computed from the minute it was made, its duration and the secrets. validate cannot read
 * these back out of a code, so it computes the code of every candidate minute and duration and
 * compares. Both directions go through makeCode, and any change to its text or arithmetic makes
 * codes already given out unrecognisable.
 */
#include "lock/EmergencyCodeGenerator.h"

#include "platform/Console.h"
#include "ui-kit/DisplayFormat.h"

#include <QSet>
#include <QTimeZone>

#include <cstdint>
#include <cstdlib>

namespace {

constexpr qint64 minuteMs = 60000;
constexpr int clockSkewMinutes = 5;

// Drops the seconds: 125000 ms becomes 120000. Making and checking must both use it, or their
// timestamps would never meet.
qint64 wholeMinute(qint64 ms)
{
    return (ms / minuteMs) * minuteMs;
}

QDateTime fromMs(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc());
}

} // namespace

// Multiplies by the base and adds each UTF-16 unit: "AB" with base 31 gives 65 * 31 + 66 = 2081.
// Only the base's low 32 bits count, and a result with the top bit set comes out negative.
qint32 EmergencyCodeGenerator::stableHash(const QString& text, qint64 base)
{
    // Unsigned arithmetic wraps as two's complement does, without undefined overflow.
    std::uint32_t h = 0;
    const auto b = std::uint32_t(base);
    for (QChar unit : text)
        h = h * b + unit.unicode();
    return qint32(h);
}

QString EmergencyCodeGenerator::makeCode(qint64 timestamp, int durationMinutes, const EmergencyCodeSecrets& secrets)
{
    if (!secrets.isUsable())
        return {};
    const QString text = QString::number(timestamp) + QLatin1Char('-') + QString::number(durationMinutes)
        + QLatin1Char('-') + secrets.salt;
    const qint32 h = stableHash(text, secrets.hashBase);
    // Widened to 64 bits before the sign is dropped, since 2^31 does not fit in 32 signed bits.
    const qint64 m = std::llabs(qint64(h)); // the most negative value gives 2^31
    const qint64 v = (m * secrets.multiplier) ^ (timestamp / 1000);
    // The remainder keeps the code in a fixed range: a modulus of 900 and an offset of 100 would
    // give 100 to 999.
    return QString::number(std::llabs(v) % secrets.modulus + secrets.offset);
}

int EmergencyCodeGenerator::nearestStandardDuration(int minutes)
{
    int best = standardDurations.front();
    qint64 bestDistance = std::llabs(qint64(best) - minutes);
    for (int d : standardDurations) {
        const qint64 distance = std::llabs(qint64(d) - minutes);
        // Strictly less, so on a tie the duration listed first stays.
        if (distance < bestDistance) {
            best = d;
            bestDistance = distance;
        }
    }
    return best;
}

// validate takes the first match, so the order counts: minutes around now are tried before older
// ones.
QList<EmergencyCodeGenerator::Candidate> EmergencyCodeGenerator::candidates(qint64 nowMs)
{
    QList<Candidate> list;
    QSet<QPair<qint64, int>> seen;
    const auto add = [&](qint64 t, int d) {
        if (!seen.contains({t, d})) {
            seen.insert({t, d});
            list.append({t, d});
        }
    };
    // Made within the clock skew either side of now.
    for (int i = -clockSkewMinutes; i <= clockSkewMinutes; ++i) {
        const qint64 t = wholeMinute(nowMs + i * minuteMs);
        for (int d : standardDurations)
            add(t, d);
    }
    // Made earlier: until the skew after they expired, so that they read as expired.
    for (int d : standardDurations) {
        // For a 30-minute code k runs from 6 to 35. At 29 the code is still valid, at 35 it is
        // recognised as expired, and an older one is not recognised at all.
        for (int k = clockSkewMinutes + 1; k <= d + clockSkewMinutes; ++k)
            add(wholeMinute(nowMs - k * minuteMs), d);
    }
    return list;
}

QString EmergencyCodeGenerator::sixNumerals(const QString& typed)
{
    const QString trimmed = typed.trimmed();
    if (trimmed.size() != 6)
        return {};
    for (QChar c : trimmed) {
        // isNumber() also accepts numerals other than 0 to 9; those pass here but match no code,
        // because makeCode writes plain digits.
        if (!c.isNumber())
            return {};
    }
    return trimmed;
}

EmergencyCodeGenerator::ValidationResult EmergencyCodeGenerator::validate(const QString& typed, const QDateTime& now,
                                                                          const EmergencyCodeSecrets& secrets)
{
    const QString code = sixNumerals(typed);
    if (code.isEmpty() || !secrets.isUsable())
        return {};
    const qint64 nowMs = now.toMSecsSinceEpoch();
    for (const Candidate& candidate : candidates(nowMs)) {
        if (makeCode(candidate.timestamp, candidate.durationMinutes, secrets) != code)
            continue;
        // Counted from the whole minute: a 30-minute code made at 12:00:40 ends at 12:30:00.
        const qint64 expiry = candidate.timestamp + candidate.durationMinutes * minuteMs;
        ValidationResult result;
        result.durationMinutes = candidate.durationMinutes;
        result.expiresAt = fromMs(expiry);
        result.match = candidate;
        // A code whose expiry is exactly now is still valid, with 0 minutes remaining.
        if (expiry < nowMs) {
            result.kind = ValidationResult::expired;
            platform::consoleLine(QStringLiteral("[EmergencyCode] Code expired - was valid for %1 minutes, expired at %2")
                                      .arg(candidate.durationMinutes)
                                      .arg(result.expiresAt.toString(Qt::ISODate)));
        } else {
            result.kind = ValidationResult::valid;
            // Rounded down: 90 seconds left are reported as 1 minute.
            result.remainingMinutes = int((expiry - nowMs) / minuteMs);
            platform::consoleLine(QStringLiteral("[EmergencyCode] Code valid for %1 minutes, %2 minutes remaining")
                                      .arg(candidate.durationMinutes)
                                      .arg(result.remainingMinutes));
        }
        return result;
    }
    return {};
}

EmergencyCodeData EmergencyCodeGenerator::generate(int requestedMinutes, const QDateTime& now,
                                                   const EmergencyCodeSecrets& secrets)
{
    const int d = nearestStandardDuration(requestedMinutes);
    const qint64 t = wholeMinute(now.toMSecsSinceEpoch());
    EmergencyCodeData data;
    data.id = QUuid::createUuid();
    // Made from the whole minute, not from now, because validate tries only whole minutes.
    data.code = makeCode(t, d, secrets);
    data.durationMinutes = d;
    data.generatedAt = now;
    data.expiresAt = now.addSecs(qint64(d) * 60);
    data.normalizedTimestamp = t;
    // The check only writes to the console; the data is returned either way. Unusable secrets give
    // an empty code and end in the warning.
    if (validate(data.code, now, secrets).kind == ValidationResult::valid)
        platform::consoleLine(QStringLiteral("[EmergencyCode] Self-validation successful - code is valid"));
    else
        platform::consoleLine(QStringLiteral("[EmergencyCode] WARNING: Generated code failed self-validation!"));
    return data;
}

QString EmergencyCodeGenerator::formatDuration(int minutes)
{
    return DisplayFormat::duration(minutes);
}
