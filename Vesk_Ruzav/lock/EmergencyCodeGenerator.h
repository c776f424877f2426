#pragma once

#include "blocking/EmergencyGracePeriodManager.h"
#include "lock/EmergencyCodeSecrets.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <array>

// The parent's offline emergency codes: six digits derived from the minute of generation, the duration
// and the secrets. The child's Mac checks a typed code against the codes of the standard durations made
// within five minutes either side of now (the two clocks may disagree that much), and against older
// ones until five minutes after they expired, so that a late code is reported as expired. Only the
// standard durations are ever made, so only they are accepted. With secrets that are not usable no code
// is made (an empty text) and none is accepted. Pure computations.
class EmergencyCodeGenerator {
public:
    static constexpr std::array<int, 6> standardDurations{5, 15, 30, 60, 120, 360};

    struct Candidate {
        qint64 timestamp = 0; // milliseconds since 1970, a whole minute
        int durationMinutes = 0;
        bool operator==(const Candidate&) const = default;
    };

    struct ValidationResult {
        enum Kind { valid, expired, invalid, alreadyUsed };
        Kind kind = invalid;
        int durationMinutes = 0;
        int remainingMinutes = 0; // valid only
        QDateTime expiresAt;      // valid: when it expires; expired: when it expired
        Candidate match;          // the generation the code belongs to (valid and expired)

        bool operator==(const ValidationResult&) const = default;
    };

    // A code for the standard duration nearest to `requestedMinutes`, made at `now`.
    static EmergencyCodeData generate(int requestedMinutes, const QDateTime& now, const EmergencyCodeSecrets& secrets);
    static ValidationResult validate(const QString& typed, const QDateTime& now, const EmergencyCodeSecrets& secrets);
    // The standard duration nearest to `minutes`; the shorter one on a tie.
    static int nearestStandardDuration(int minutes);
    // Every generation a code typed at `nowMs` may belong to, in the order they are tried.
    static QList<Candidate> candidates(qint64 nowMs);
    static QString makeCode(qint64 timestamp, int durationMinutes, const EmergencyCodeSecrets& secrets);
    // h = h × base + u over the UTF-16 units, in wrapping signed 32-bit arithmetic.
    static qint32 stableHash(const QString& text, qint64 base);
    // "5m", "1h", "1h 30m", in the selected language's digits and units (DisplayFormat::duration).
    static QString formatDuration(int minutes);
    // Six characters of the Unicode numeric property after trimming white space; empty otherwise.
    static QString sixNumerals(const QString& typed);
};
