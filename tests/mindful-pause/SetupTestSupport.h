#pragma once

#include "blocking/InstalledApps.h"
#include "mindful-pause/GuardedItemsAccess.h"
#include "platform/PropertyList.h"
#include "support/TestPlatform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <iostream>
#include <optional>

// Application bundles in the test platform's /Applications, and the scanner over them.
struct InstalledAppsWorld {
    explicit InstalledAppsWorld(const QList<std::pair<QString, QString>>& apps)
    {
        const QString folder = t->paths().fixed("/Applications");
        for (const auto& [bundleID, name] : apps) {
            const QString bundle = folder + "/" + name + ".app";
            QDir().mkpath(bundle + "/Contents/MacOS");
            QFile info(bundle + "/Contents/Info.plist");
            if (info.open(QIODevice::WriteOnly))
                info.write(*platform::plist::toXml(QVariantMap{{"CFBundleIdentifier", bundleID}, {"CFBundleName", name}}));
        }
        installed.emplace(InstalledApps::searchRoots(t->paths()), t->simulatedWorkspace(), t.clock());
    }

    TestPlatform t;
    std::optional<InstalledApps> installed;
};

// The guarded items as the store keeps them, in memory: a family child's changes go to `sentToParent`
// (when the child side is installed) instead of the list, and the list shown then is the parent's.
struct GuardedItemsFixture {
    QStringList stored;
    QStringList parentList;
    bool familyChild = false;
    bool childSyncInstalled = true;
    QList<std::pair<QString, bool>> sentToParent;
    int saves = 0;

    GuardedItemsAccess access()
    {
        GuardedItemsAccess a;
        a.items = [this] {
            QStringList sorted = parentList;
            sorted.sort();
            return familyChild ? sorted : stored;
        };
        a.add = [this](const QString& key) {
            if (familyChild) {
                if (childSyncInstalled)
                    sentToParent.append({key, true});
            } else if (!stored.contains(key)) {
                stored << key;
                ++saves;
            }
            return true;
        };
        a.remove = [this](const QString& key) {
            if (familyChild) {
                if (childSyncInstalled)
                    sentToParent.append({key, false});
                return;
            }
            stored.removeAll(key);
            ++saves;
        };
        a.isFamilyChild = [this] { return familyChild; };
        a.canReachParent = [this] { return childSyncInstalled; };
        return a;
    }
};

