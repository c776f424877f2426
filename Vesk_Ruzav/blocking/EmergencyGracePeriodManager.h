#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include <optional>

namespace platform {
class Clock;
class Defaults;
} // namespace platform

// The parent's emergency codes and the grace-period record, kept in the standard defaults. It publishes
// the stored grace period (read at creation; one whose end has passed is cleared then) and holds the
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

    // Reads the stored grace period into the published state.
    EmergencyGracePeriodManager(platform::Defaults& standardDefaults, const platform::Clock& clock,
                                QObject* parent = nullptr);

    // The composition root's instance (nullptr until it installs one).
    static EmergencyGracePeriodManager* shared();
    static void setShared(EmergencyGracePeriodManager* instance);

    bool isInGracePeriod() const { return m_isInGracePeriod; }
    std::optional<QDateTime> gracePeriodEndTime() const { return m_gracePeriodEndTime; }
    int gracePeriodDuration() const { return m_gracePeriodDuration; }
    std::optional<QString> activeCode() const { return m_activeCode; }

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
    // No end: not in a grace period. An end that has passed: clearGracePeriod. Otherwise in one.
    void checkGracePeriod();
    void setInGracePeriod(bool value);

    QDateTime gracePeriodEndTimeValue() const { return m_gracePeriodEndTime.value_or(QDateTime()); }
    QString activeCodeValue() const { return m_activeCode.value_or(QString()); }

    platform::Defaults& m_defaults;
    const platform::Clock& m_clock;
    bool m_isInGracePeriod = false;
    std::optional<QDateTime> m_gracePeriodEndTime;
    int m_gracePeriodDuration = 0;
    std::optional<QString> m_activeCode;
};
