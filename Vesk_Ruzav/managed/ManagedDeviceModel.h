#pragma once

#include "blocking/PCSchedule.h"
#include "managed/ManagedDevice.h"
#include "managed/ManagedRule.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <optional>

class ManagedDeviceService;
class RestrictionRepositoryProtocol;

namespace platform {
class Clock;
}

// The selected managed phone of one parental screen: its record as last loaded from the managed-devices
// service, its loading, saving and failure state, and every change the parent makes to it.
//
// Selecting a phone loads it at once and once more 8 seconds later (on the clock), the second time only
// when the same phone is still selected. A load's answer for a phone no longer selected is dropped; one
// that arrives while a write runs is dropped too, and the load runs again once the last write has ended,
// so a phone never stays "loading" because of a save. One sent before a write that has ended since is
// dropped as well (it may hold the record from before that write) and the load runs once more.
//
// Changes: the policy is written whole with the revision it was loaded at, shown at once and put back
// when the write fails (a stale revision: failure "changed" and a reload; any other failure: "save"). A
// website or app rule lives in one of two stores: an always rule not made from a restriction row lives in
// the policy's `sites` or `blockedApps` list; every other rule lives as items of the child's
// "custom_site_blocking" or "custom_app_blocker" restriction. saveRule writes the store that receives the
// new rule first and then takes the old values out of the other. A list write refused for a stale
// revision is tried once more, only while the same phone is selected and its reload brought a newer
// revision; a list write refused because another write runs leaves the shown failure as it is.
// `isSaving` holds while any write runs, until the last of overlapping writes ends. Operations answer
// true when what they had to store is stored (or there was nothing to change).
//
// Without an environment a selection only records the id: nothing loads and nothing is written.
// GUI thread only.
class ManagedDeviceModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the parental screen")
    Q_PROPERTY(bool hasDevice READ hasDevice NOTIFY deviceChanged)
    // The record (a ManagedDevice); for C++ view models, which read it through record().
    Q_PROPERTY(QVariant device READ deviceValue NOTIFY deviceChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool loadFailed READ loadFailed NOTIFY loadFailedChanged)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY isSavingChanged)
    // "", "save" or "changed".
    Q_PROPERTY(QString failure READ failureName NOTIFY failureChanged)
    // The alert's message for the failure; empty without one.
    Q_PROPERTY(QString failureText READ failureText NOTIFY failureChanged)
    Q_PROPERTY(QString deviceId READ deviceIdText NOTIFY deviceIdChanged)

public:
    enum class Failure { save, changed };

    struct Environment {
        ManagedDeviceService* service = nullptr;
        RestrictionRepositoryProtocol* restrictions = nullptr;
        platform::Clock* clock = nullptr;
        // The trusted time a rule edit is saved at; empty: the clock's time.
        std::function<QDateTime()> now;
    };

    // The second load after a selection.
    static constexpr std::chrono::seconds secondLoadDelay{8};

    explicit ManagedDeviceModel(QObject* parent = nullptr);
    // An environment that lacks the service, the repository or the clock counts as none.
    explicit ManagedDeviceModel(std::optional<Environment> environment, QObject* parent = nullptr);
    ~ManagedDeviceModel() override;

    bool hasDevice() const { return m_device.has_value(); }
    const std::optional<ManagedDevice>& record() const { return m_device; }
    bool isLoading() const { return m_isLoading; }
    bool loadFailed() const { return m_loadFailed; }
    bool isSaving() const { return m_savingCount > 0; }
    std::optional<Failure> failureKind() const { return m_failure; }
    QString failureText() const;
    std::optional<QString> deviceId() const { return m_deviceId; }

    // Follows another phone (none: no phone). The same id again changes nothing; another id clears the
    // record and the failure and starts loading.
    void select(std::optional<QString> deviceId);
    // Loads the selected phone's record and applies the answer; returns at once without a selection.
    QCoro::Task<void> refresh();
    // From QML ("Try again", the screens' reloads): starts refresh().
    Q_INVOKABLE void requestRefresh();

    // Stores a rule edit: `oldRule` as it was (none for a new rule), `newRule` as edited (none deletes
    // the old rule).
    QCoro::Task<bool> saveRule(std::optional<ManagedRule> newRule, std::optional<ManagedRule> oldRule,
                               BlockKind kind);
    QCoro::Task<bool> enableLocation();
    QCoro::Task<bool> disableLocation();
    QCoro::Task<bool> setLocationInterval(int minutes);
    // A policy write with the caller's edit (level, pause, the store app in `blockedApps`).
    QCoro::Task<bool> setLevel(std::function<void(ManagedDevice::Policy&)> edit);

    // The error alert was dismissed.
    Q_INVOKABLE void clearFailure();

signals:
    void deviceChanged();
    void isLoadingChanged();
    void loadFailedChanged();
    void isSavingChanged();
    void failureChanged();
    void deviceIdChanged();

private:
    QVariant deviceValue() const;
    QString deviceIdText() const { return m_deviceId.value_or(QString()); }
    QString failureName() const;
    QDateTime saveTime() const;

    void setDevice(std::optional<ManagedDevice> device);
    void setIsLoading(bool loading);
    void setLoadFailed(bool failed);
    void setFailure(std::optional<Failure> failure);
    void beginSaving();
    // Ends one write. When it was the last and a load was dropped meanwhile, the load runs again, unless
    // the caller loads by itself (`reloadHere` false).
    void endSaving(bool reloadHere = true);

    QCoro::Task<void> loadAfterSelection(QString deviceId);
    QCoro::Task<bool> writePolicy(std::function<void(ManagedDevice::Policy&)> edit);
    QCoro::Task<bool> writeList(QStringList remove, QStringList add, BlockKind kind);
    QCoro::Task<bool> saveList(QStringList remove, QStringList add, BlockKind kind);
    QCoro::Task<bool> writeRestriction(QStringList removed, std::optional<ManagedRule> newRule, QString deviceId,
                                       BlockKind kind, std::optional<ManagedRule> oldRule);

    std::optional<Environment> m_env;
    std::optional<QString> m_deviceId;
    std::optional<ManagedDevice> m_device;
    bool m_isLoading = false;
    bool m_loadFailed = false;
    // The writes running now.
    int m_savingCount = 0;
    // A load's answer was dropped while a write ran.
    bool m_reloadAfterSave = false;
    // Counts the writes that have ended: a load answered after a write that ended since it was sent may
    // hold the record from before that write.
    quint64 m_writesEnded = 0;
    std::optional<Failure> m_failure;
};
