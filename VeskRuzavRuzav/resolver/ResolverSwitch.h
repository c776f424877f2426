#pragma once

#include "platform/BoundedFile.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

#include <sys/types.h>

class QDBusConnection;

// What the resolver switch asks of the running system. The defaults (ResolverSystem::overDBus) speak
// to systemd and NetworkManager on the system bus; tests pass their own.
struct ResolverSystem {
    std::function<bool()> isResolvedActive;
    std::function<bool()> reloadResolved;
    std::function<bool()> isNetworkManagerPresent;
    std::function<bool()> reloadNetworkManager;

    // systemd-resolved.service's state and ReloadOrRestartUnit through org.freedesktop.systemd1;
    // NetworkManager's presence on the bus and its own Reload. Calls block for at most a few seconds.
    static ResolverSystem overDBus(const QDBusConnection& bus);
    // The same on the system bus.
    static ResolverSystem overDBus();
};

struct ResolverSwitchOptions {
    // The machine's root: "/" for real, a scratch folder in tests.
    QString root = QStringLiteral("/");
    // Where the switch keeps its record of what it changed (a root-owned file). Empty: the default
    // below, under `root`.
    QString stateFile;
    ResolverSystem system = ResolverSystem::overDBus();
    // Called with a step's name after the step is recorded and before it is taken; returning false
    // stops the operation where it is, as a kill would (tests of the recovery only).
    std::function<bool(const QString& step)> beforeStep;
};

// Points the machine's name resolution at the local forwarder and puts it back.
//
// apply() writes, each time recording first what was there (content, mode, owner, link target, or
// absence, including the folders it creates):
//  - the browsers' managed policies that switch their own DNS-over-HTTPS off (Firefox ESR's
//    policies.json merged with the administrator's, Chromium's own file);
//  - a NetworkManager drop-in (dns=none) and a reload, so that it neither rewrites resolv.conf nor
//    hands its servers to systemd-resolved;
//  - with systemd-resolved running, a drop-in making the forwarder the global server for every
//    domain (Domains=~.), the servers of the files before it cleared, and a reload; servers that
//    another program gives resolved for one link keep the domains routed to that link;
//  - unless /etc/resolv.conf is a link to systemd-resolved's stub (which then carries the forwarder),
//    /etc/resolv.conf itself, replaced by the forwarder's address.
//
// restore() puts every recorded entry back as it was (byte for byte, a link as the same link, an
// absent file absent, created folders removed when empty), reloads, and forgets the record. It does
// nothing when nothing is recorded, so it is safe to call at any point.
//
// The daemon calls recover() at start (it finishes a half-done apply or restore left by a crash or a
// kill) and restore() on a clean stop (SIGTERM included), so that a stopped daemon never leaves the
// machine pointing at a forwarder that no longer answers. After a kill the machine has no name
// resolution until the daemon runs again: its service is restarted by the service manager, and
// recover() comes before anything else at its start.
//
// Nothing here follows a link: folders are walked from "/" with O_NOFOLLOW, each one owned by the
// superuser (or this process's user) and writable by nobody else; files are replaced atomically
// (a temporary file, fsync, rename) and read with a size bound.
class ResolverSwitch {
public:
    explicit ResolverSwitch(ResolverSwitchOptions options);

    // The record's default place under `root`.
    static QString defaultStateFile(const QString& root);

    // Points resolution at `forwarderAddress` (an IP address). Calling it again (another address, or
    // after an interrupted apply) completes and updates what is in place. On an error what was done
    // is put back, and false comes with the reason.
    bool apply(const QString& forwarderAddress, QString* error = nullptr);

    bool restore(QString* error = nullptr);

    // At daemon start: applies `forwarderAddress` when Safe Internet should be on, restores
    // otherwise (a no-op when nothing was left behind).
    bool recover(const std::optional<QString>& forwarderAddress, QString* error = nullptr);

    // True when a record exists: something of ours may be in place.
    bool hasRecord() const;

    // The files the switch writes, relative to the root.
    static const char* const resolvConf;
    static const char* const resolvedDropIn;
    static const char* const networkManagerDropIn;
    static const char* const firefoxPolicies;
    static const char* const chromiumPolicy;

private:
    struct Saved {
        QString path;   // relative to the root, "etc/…"
        QString kind;   // "absent", "file", "link", "absentFolder"
        QByteArray content;
        QByteArray target;
        mode_t mode = 0;
        uid_t uid = 0;
        gid_t gid = 0;
        QJsonObject toJson() const;
        static std::optional<Saved> fromJson(const QJsonObject& object);
    };
    struct Record {
        QString address;
        QList<Saved> saved;
        const Saved* find(const QString& path) const;
    };

    bool applySteps(Record& record, const QString& address, QString* error);
    std::optional<Record> readRecord(QString* error) const;
    bool writeRecord(const Record& record, QString* error) const;
    bool removeRecord(QString* error) const;
    // Records what is at `path` (unless already recorded), then writes `bytes` there.
    bool placeFile(Record& record, const QString& path, const std::function<QByteArray(const Saved&)>& content,
                   QString* error);
    // Opens the folder `relative` under the root, creating (and recording) missing ones when `record`
    // is given.
    platform::bounded::Descriptor openFolder(const QString& relative, Record* record, QString* error);
    bool putBack(const Saved& saved, QString* error);
    bool step(const QString& name, QString* error);
    bool resolvConfIsResolvedStub() const;

    ResolverSwitchOptions m_options;
    QString m_root;
    QString m_stateFile;
    bool m_stopped = false;
};
