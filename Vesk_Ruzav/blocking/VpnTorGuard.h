#pragma once

#include "blocking/WebContentSettings.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <memory>
#include <optional>

class RedavPreferences;

namespace platform {
class Defaults;
class NotificationCenter;
class ProcessRunner;
} // namespace platform

// The list behind the VPN and Tor guard ("group_block_vpn_tor"): built-in VPN, proxy and Tor
// applications and provider hosts, extended by a remote list that remote configuration delivers and this
// class keeps under "vpn_tor_remote_list", and the rule the engine, the web filter and the organisation's
// application rules take from it, less the applications the user exempted.
class VpnTorList {
public:
    static constexpr const char* remoteListKey = "vpn_tor_remote_list";
    static constexpr const char* ruleID = "group_block_vpn_tor";

    // The remote list: further bundle identifiers, provider hosts and browser-extension identifiers.
    struct Payload {
        QStringList bundleIDs;
        QStringList hosts;
        QStringList extensionIDs;

        bool operator==(const Payload&) const = default;

        // All three members, always.
        QByteArray toJson() const;
        // A JSON object whose members may each be missing or null (an empty list); a member of another
        // type than an array of texts, or bytes that are no JSON object, fail. Other members are ignored.
        static std::optional<Payload> fromJson(const QByteArray& bytes, QString* error = nullptr);
    };

    // The 94 built-in bundle identifiers, in table order.
    static const QStringList& builtInBundleIDs();
    // The 33 built-in provider hosts, lower case, in table order.
    static const QStringList& builtInHosts();

    // `standardDefaults` keep the remote list; `defaultCenter` carries "veskBlockingPolicyChanged";
    // `preferences` tell the applications the user exempted from the guard. Made on the GUI thread,
    // where the change notification is posted.
    VpnTorList(platform::Defaults& standardDefaults, platform::NotificationCenter& defaultCenter,
               const RedavPreferences& preferences);
    ~VpnTorList();
    VpnTorList(const VpnTorList&) = delete;
    VpnTorList& operator=(const VpnTorList&) = delete;

    // The composition root's instance (nullptr until it installs one).
    static VpnTorList* shared();
    static void setShared(VpnTorList* instance);

    // Takes the remote configuration value "vpn_tor_list". Blank text clears the remote list; text that
    // does not decode is ignored. When the list differs from the stored one (order counts), it is stored
    // and "veskBlockingPolicyChanged" is posted, later, on the GUI thread. Any thread.
    void applyRemote(const QString& text);
    // The stored remote list; empty lists when none is stored or it does not decode.
    Payload storedPayload() const;
    // The built-in and the remote bundle identifiers, each once, ascending by code point.
    QStringList allBundleIDs() const;
    // The remote hosts lower-cased and the built-in hosts, each once, ascending by code point.
    QStringList allHosts() const;
    // {"group_block_vpn_tor", allBundleIDs less every identifier the user exempted and every identifier
    // below an exempted one ("<exempt>.…"), allHosts}.
    AppBlockRule rule() const;

private:
    platform::Defaults& m_defaults;
    platform::NotificationCenter& m_defaultCenter;
    const RedavPreferences& m_preferences;
    // Lives on the thread that made this object; queued calls to it run there.
    std::unique_ptr<QObject> m_mainQueue;
};

// The system's VPN configurations, listed and stopped through "/usr/sbin/scutil --nc …", so that a
// blocked application cannot keep its tunnel running after it is gone.
class VpnTunnels {
public:
    static constexpr const char* scutilPath = "/usr/sbin/scutil";

    // One VPN configuration of the system.
    struct Tunnel {
        QString id;    // the configuration's 36-character identifier
        QString owner; // the bundle identifier of the application or extension that provides it
        bool connected = false;

        bool operator==(const Tunnel&) const = default;
    };

    explicit VpnTunnels(platform::ProcessRunner& processRunner);
    // Waits for the stops still running.
    ~VpnTunnels();
    VpnTunnels(const VpnTunnels&) = delete;
    VpnTunnels& operator=(const VpnTunnels&) = delete;

    // The composition root's instance (nullptr until it installs one).
    static VpnTunnels* shared();
    static void setShared(VpnTunnels* instance);

    // Runs the tool with `arguments` and waits for it: its standard output as UTF-8 (invalid sequences
    // replaced), or the empty text when it could not be launched. Any thread.
    QString runScutil(const QStringList& arguments) const;
    // The configurations of a "--nc list" output, one per line that parses, in line order. A status
    // other than "Disconnected" or "Invalid" counts as connected.
    static QList<Tunnel> listTunnels(const QString& output);
    // Stops, in listing order, every connected configuration whose owner is a blocked identifier or lies
    // below one ("<blocked>.…"). Synchronous: one launch for the listing, one per tunnel stopped. Any
    // thread.
    void stopTunnels(const QSet<QString>& blockedBundleIDs) const;
    // Returns at once. When the set is not empty, stopTunnels runs with it on a low-priority background
    // thread; successive calls are not serialised.
    void stopBlockedVpnTunnels(const QSet<QString>& blockedBundleIDs);
    // Returns once every stop started so far has finished.
    void waitForStops();

private:
    platform::ProcessRunner& m_processRunner;
    QThreadPool m_pool;
};
