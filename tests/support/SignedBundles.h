#pragma once

// Application bundle folders for the install, update and root-daemon tests: a minimal "Vesk Redav.app" of
// a given version (none when empty), the daemon inside, signed with a test key.

#include "platform/CodeSignature.h"
#include "platform/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

inline void writeTestFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

inline QByteArray readTestFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Lays out a bundle at `path` and signs it; `marker` goes into Contents/Resources/marker, so that
// tests can tell copies of the same version apart.
inline void makeSignedBundle(const QString& path, const QString& version, const QByteArray& secretKey,
                             const QByteArray& marker = "copy")
{
    QVariantMap info{{"CFBundleIdentifier", "com.quorle.veskruzav.mac"}, {"CFBundleExecutable", "Vesk Redav"}};
    if (!version.isEmpty())
        info.insert("CFBundleVersion", version);
    writeTestFile(path + "/Contents/Info.plist", *platform::plist::toXml(info));
    writeTestFile(path + "/Contents/MacOS/Vesk Redav", "#!/bin/sh\n");
    QFile::setPermissions(path + "/Contents/MacOS/Vesk Redav", QFile::permissions(path + "/Contents/Info.plist")
                                                                  | QFileDevice::ExeOwner);
    writeTestFile(path + "/Contents/MacOS/VeskRuzavRuzav", "daemon " + marker);
    writeTestFile(path + "/Contents/Resources/marker", marker);
    writeTestFile(path + "/Contents/Library/LaunchAgents/com.quorle.veskruzav.mac.agent.plist", "<plist/>");
    QFile::link("marker", path + "/Contents/Resources/marker.link");
    QString error;
    ASSERT_TRUE(platform::CodeSignature::signBundle(path, "com.quorle.veskruzav.mac", secretKey, &error))
        << error.toStdString();
}

inline QString markerOf(const QString& bundle) { return QString::fromUtf8(readTestFile(bundle + "/Contents/Resources/marker")); }

// The names in a folder, hidden ones included, sorted.
inline QStringList folderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}
