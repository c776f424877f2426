#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <chrono>
#include <memory>
#include <optional>

namespace platform {
class Clock;
class Defaults;
class Timer;
} // namespace platform

// One emergency code made on the parent's Mac. In JSON: {"id": upper-case UUID text, "code",
// "durationMinutes", "generatedAt" and "expiresAt" (seconds since 2001-01-01T00:00:00Z),
// "normalizedTimestamp" (milliseconds since 1970 of the generation minute)}; every member is required.
struct EmergencyCodeData {
    QUuid id;
    QString code;
    int durationMinutes = 0;
    QDateTime generatedAt;
    QDateTime expiresAt;
    qint64 normalizedTimestamp = 0;

    bool operator==(const EmergencyCodeData& other) const;

    QJsonObject toJson() const;
    static std::optional<EmergencyCodeData> fromJson(const QJsonObject& object);
    static QByteArray encodeList(const QList<EmergencyCodeData>& codes);
    // nullopt (with the reason in `error`) unless the bytes are a JSON array of complete records.
    static std::optional<QList<EmergencyCodeData>> decodeList(const QByteArray& bytes, QString* error = nullptr);

    // At most 9 whole minutes left and not yet past `expiresAt`.
    bool isExpiringSoon(const QDateTime& now) const;
    // The time left, floored at 0: "59s", "1m 00s", "59m 59s", "1h 00m".
    QString remainingTimeText(const QDateTime& now) const;
};

// The register of the emergency codes the parent made on this Mac (at most 5 unexpired, no two with the
// same digits) and the grace-period record, kept in the standard defaults. It publishes the stored grace
// period (read at creation and every 10 seconds; one whose end has passed is cleared) and holds the
// clean-up that the sign-out runs. GUI thread only.
class EmergencyGracePeriodManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isInGracePeriod READ isInGracePeriod NOTIFY isInGracePeriodChanged)
    Q_PROPERTY(QDateTime gracePeriodEndTime READ gracePeriodEndTimeValue NOTIFY gracePeriodEndTimeChanged)
    Q_PROPERTY(int gracePeriodDuration READ gracePeriodDuration NOTIFY gracePeriodDurationChanged)
    Q_PROPERTY(QString activeCode READ activeCodeValue NOTIFY activeCodeChanged)

public:
    static constexpr const char* usedCodesKey = "emergency_used_codes";
    static constexpr const char* activeCodesKey = "emergency_active_codes";
    static constexpr const char* gracePeriodEndKey = "emergency_grace_period_end";
    static constexpr const char* gracePeriodDurationKey = "emergency_grace_period_duration";
    static constexpr const char* activeCodeKey = "emergency_active_code";
    static constexpr int maxActiveCodes = 5;
    static constexpr int maxUsedCodesStored = 100;
    static constexpr std::chrono::seconds cleanupInterval{10};

    // Reads the stored grace period into the published state and starts the 10-second check.
    EmergencyGracePeriodManager(platform::Defaults& standardDefaults, platform::Clock& clock,
                                QObject* parent = nullptr);
    ~EmergencyGracePeriodManager() override;

    // The composition root's instance (nullptr until it installs one).
    static EmergencyGracePeriodManager* shared();
    static void setShared(EmergencyGracePeriodManager* instance);

    bool isInGracePeriod() const { return m_isInGracePeriod; }
    std::optional<QDateTime> gracePeriodEndTime() const { return m_gracePeriodEndTime; }
    int gracePeriodDuration() const { return m_gracePeriodDuration; }
    std::optional<QString> activeCode() const { return m_activeCode; }

    platform::Defaults& defaults() const { return m_defaults; }
    platform::Clock& clock() const { return m_clock; }

    // The stored codes whose expiry is not before now, in stored order. Stored bytes that do not decode
    // are set aside ("emergency_active_codes.corrupt.<time>") and read as no codes.
    QList<EmergencyCodeData> activeCodes() const;
    // Adds the record unless 5 unexpired codes are stored or one has the same six digits; the stored
    // list then loses its expired codes. True when the record was added.
    bool addActiveCode(const EmergencyCodeData& code);
    // Removes every unexpired code with that text and stores the rest.
    void removeActiveCode(const QString& code);
    // Stores the list as it is.
    void saveActiveCodes(const QList<EmergencyCodeData>& codes);
    // Stores the unexpired codes when some stored code has expired; writes nothing otherwise. True when
    // it wrote.
    bool dropExpiredCodes();

    // Removes the used-codes key.
    void clearUsedCodes();
    // Removes the stored active codes.
    void clearActiveCodes();
    // Removes the three grace-period keys and resets the published grace-period state.
    void clearGracePeriod();

signals:
    void isInGracePeriodChanged();
    void gracePeriodEndTimeChanged();
    void gracePeriodDurationChanged();
    void activeCodeChanged();

private:
    void loadGracePeriod();
    // Everything stored, expired codes included.
    QList<EmergencyCodeData> storedCodes() const;
    // No end: not in a grace period. An end that has passed: clearGracePeriod. Otherwise in one.
    void checkGracePeriod();
    void setInGracePeriod(bool value);

    QDateTime gracePeriodEndTimeValue() const { return m_gracePeriodEndTime.value_or(QDateTime()); }
    QString activeCodeValue() const { return m_activeCode.value_or(QString()); }

    platform::Defaults& m_defaults;
    platform::Clock& m_clock;
    std::unique_ptr<platform::Timer> m_cleanupTimer;
    bool m_isInGracePeriod = false;
    std::optional<QDateTime> m_gracePeriodEndTime;
    int m_gracePeriodDuration = 0;
    std::optional<QString> m_activeCode;
};
