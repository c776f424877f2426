#pragma once

#include "parental/ChildDevice.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <optional>

class ChildDeviceRepositoryProtocol;
class VeskIdManager;

namespace platform {
class Clock;
class Defaults;
}

// True for a refused answer that means "this account supervises no children": a GraphQL error of the
// service (kind graphQLError) whose message holds "user not found" in any letter case.
bool isUserNotFound(const std::exception_ptr& error);
// The account signed in to `account`, as the parental caches are keyed by it: the profile's id (empty
// while the profile is not yet known); none while signed out.
std::optional<QString> signedInAccountOf(const VeskIdManager& account);
// The device list cached under `key` in `defaults`; nothing when absent or not a valid list.
std::optional<QList<ChildDevice>> readCachedChildDevices(const platform::Defaults& defaults, const QString& key);

// The list of child devices that the signed-in parent supervises, for the parental screen: the list the
// repository cached shows at once, a refresh reads it from the account service, a sign-out empties it,
// and after the add-child page it polls the service until a new device is listed. Every outcome reaches
// the screen through the published state; no operation throws. GUI thread only.
//
// The cached list belongs to the signed-in account: a sign-out removes it with the list on screen, so the
// next account never sees the previous account's children.
class ParentalControlViewModel : public QObject {
    Q_OBJECT

public:
    // The pause between two polls of waitForNewChildDevice, and how many polls it makes.
    static constexpr std::chrono::seconds newDevicePollInterval{5};
    static constexpr int newDevicePollAttempts = 6;

    // `startSignIn` starts the browser sign-in and returns at once; none: the account manager's own
    // (VeskIdManager::startLogin, its loading flag raised first).
    ParentalControlViewModel(ChildDeviceRepositoryProtocol& repository, platform::Defaults& defaults,
                             VeskIdManager& account, platform::Clock& clock,
                             std::function<void()> startSignIn = {}, QObject* parent = nullptr);
    ~ParentalControlViewModel() override;

    // Where the view model reads which account is signed in: signedInAccountOf the account manager unless
    // given. Tests give their own; the account manager's signals still announce each change.
    void setAccountSource(std::function<std::optional<QString>()> source);

    // ---- Published state ------------------------------------------------------------------------------
    const QList<ChildDevice>& childDevices() const { return m_childDevices; }
    // True only while the first load runs without a cached list.
    bool isLoading() const { return m_isLoading; }
    bool isRefreshing() const { return m_isRefreshing; }
    // Once a cached list was shown or a refresh ended (whatever its outcome); never false again.
    bool hasLoadedOnce() const { return m_hasLoadedOnce; }
    // The last refresh's failure as the parent reads it; cleared when a refresh starts.
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    void setErrorMessage(std::optional<QString> message);
    // The device chosen on the screen (the screen writes it).
    const std::optional<ChildDevice>& selectedDevice() const { return m_selectedDevice; }
    void setSelectedDevice(std::optional<ChildDevice> device);

    bool isSignedIn() const;

    // ---- Operations -----------------------------------------------------------------------------------
    // The screen's first load: the cached list at once (when the repository keeps one), then refresh.
    // Nothing while signed out.
    QCoro::Task<void> loadChildDevices();
    // Reads the list from the account service. Nothing while signed out.
    QCoro::Task<void> refresh();
    // After the add-child page: polls the device ids (at most newDevicePollAttempts times,
    // newDevicePollInterval apart) until more are listed than now, then refreshes; refreshes after the
    // last pause otherwise. Poll failures are ignored.
    QCoro::Task<void> waitForNewChildDevice();
    // Empties the account's state: the list, the selection and the cached list.
    void clearState();
    // Starts the browser sign-in and returns at once.
    void signIn();

signals:
    void childDevicesChanged();
    void isLoadingChanged();
    void isRefreshingChanged();
    void hasLoadedOnceChanged();
    void errorMessageChanged();
    void selectedDeviceChanged();

private:
    void observeAuthState();
    // Follows the signed-in account: a sign-in, a sign-out or another account starts a new session; the
    // profile that arrives after a sign-in names the account that signed in and starts none.
    void noteAccount();
    void setChildDevices(QList<ChildDevice> devices);
    void setIsLoading(bool loading);
    void setIsRefreshing(bool refreshing);
    void markLoaded();
    void removeCachedList();
    // Judges a failed refresh (cancelled, no supervised children, or an error to show).
    void refreshFailed(const std::exception_ptr& error);

    ChildDeviceRepositoryProtocol& m_repository;
    platform::Defaults& m_defaults;
    VeskIdManager& m_account;
    platform::Clock& m_clock;
    std::function<void()> m_startSignIn;
    std::function<std::optional<QString>()> m_accountSource;
    std::optional<QString> m_seenAccount;
    quint64 m_accountSession = 0;

    QList<ChildDevice> m_childDevices;
    bool m_isLoading = false;
    bool m_isRefreshing = false;
    bool m_hasLoadedOnce = false;
    std::optional<QString> m_errorMessage;
    std::optional<ChildDevice> m_selectedDevice;
};
