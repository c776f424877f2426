#pragma once

// A temporary machine for the daemon: a root inside the test program's folder (so that every folder
// above it belongs to the superuser and no other user can write it), signed application bundles, the
// job registry, and a recorded console user, process table and hidden launches.

#include "RuzavDaemon.h"

#include "platform/CodeSignature.h"
#include "platform/Paths.h"
#include "platform/PropertyList.h"
#include "support/SignedBundles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <grp.h>

struct RuzavMachine {
    QTemporaryDir dir{QCoreApplication::applicationDirPath() + "/ruzav-root-XXXXXX"};
    QString root = dir.path();
    platform::Paths platformPaths = platform::Paths::underRoot(root);
    RuzavPaths paths = RuzavPaths::under(platformPaths);
    platform::JobRegistry jobs{platformPaths.fixed(RuzavPaths::jobRegistryFolder)};
    platform::CodeSignature::KeyPair key = platform::CodeSignature::generateKeyPair();

    std::optional<platform::ConsoleUser> console;
    QList<RuzavProcess> processes; // running the application's executable
    QList<qint64> resumed;
    QStringList openedHidden; // "<uid> <name> <bundle>"
    QStringList reported;
    std::function<void(const QString& line)> onReport;
    platform::ManualClock clock; // the watcher's time budget runs on it

    std::unique_ptr<RuzavDaemon> daemon;

    RuzavMachine()
    {
        RuzavSystem system;
        system.processesForExecutable = [this](const QString& executable) {
            return executable == paths.defaultApp + "/Contents/MacOS/Vesk Redav" ? processes : QList<RuzavProcess>{};
        };
        system.resume = [this](qint64 pid) {
            resumed << pid;
            for (RuzavProcess& p : processes)
                p.isStopped = p.isStopped && p.pid != pid;
            return true;
        };
        system.consoleUser = [this] { return console; };
        system.openHidden = [this](const platform::ConsoleUser& user, const QString& bundle) {
            openedHidden << QStringLiteral("%1 %2 %3").arg(user.uid).arg(user.name, bundle);
        };
        system.report = [this](const QString& line) {
            reported << line;
            if (onReport)
                onReport(line);
        };
        system.elapsed = [this] { return clock.elapsed(); };
        RuzavTrustRule trust{{0}, std::nullopt};
        if (const group* admins = ::getgrnam("sudo"))
            trust.adminGroup = admins->gr_gid;
        daemon = std::make_unique<RuzavDaemon>(paths, jobs, system, trust, key.publicKey);
    }

    void installApp(const QString& version, const QByteArray& marker = "copy")
    {
        makeSignedBundle(paths.defaultApp, version, key.secretKey, marker);
    }
    void stash(const QString& version, const QByteArray& marker = "stash")
    {
        makeSignedBundle(paths.stash, version, key.secretKey, marker);
    }
    // The application's own job, as the application registers it.
    void registerAppJob()
    {
        const QString plist = root + "/job/com.quorle.veskruzav.mac.ruzav.plist";
        writeTestFile(plist, *platform::plist::toXml(QVariantMap{
                             {"Label", RuzavPaths::appJobLabel},
                             {"ProgramArguments", QStringList{paths.defaultApp + "/Contents/MacOS/VeskRuzavRuzav", "install"}}}));
        ASSERT_TRUE(jobs.bootstrap("system", plist));
    }
    void configure(std::optional<quint32> owner = 501)
    {
        QDir().mkpath(paths.directory);
        ASSERT_TRUE((RuzavConfig{paths.defaultApp, owner}.write(paths.config)));
    }
    // Configured, the application and its stash in place, its job registered, watching.
    void guarded(const QString& version = "5")
    {
        configure();
        installApp(version);
        stash(version);
        registerAppJob();
        ASSERT_TRUE(daemon->startWatching());
    }
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(daemon->watchTick(), RuzavDaemon::TickResult::carryOn) << "tick " << i + 1;
    }
};
