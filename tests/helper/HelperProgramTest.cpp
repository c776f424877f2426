// The helper program itself, against a stand-in application in a temporary root.
#include "RelaunchHelper.h"
#include "RelaunchTestHelpers.h"

#include "platform/Paths.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

QStringList launchesIn(const QString& root)
{
    QFile file(root + "/launches");
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

QProcessEnvironment environmentFor(const QString& root)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(platform::Paths::rootVariable, root);
    return environment;
}

} // namespace

TEST(HelperProgram, ReopensTheApplicationUntilThePreferenceSaysOtherwise)
{
    QTemporaryDir root;
    const QString app = root.filePath("Applications/Vesk Redav.app");
    const QString helperProgram = app + "/Contents/Library/LoginItems/VeskRuzavHelper.app/Contents/MacOS/VeskRuzavHelper";
    ASSERT_TRUE(QDir().mkpath(app + "/Contents/MacOS"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(helperProgram).path()));
    {
        QFile info(app + "/Contents/Info.plist");
        ASSERT_TRUE(info.open(QIODevice::WriteOnly));
        info.write(R"(<?xml version="1.0"?><plist version="1.0"><dict>)"
                   R"(<key>CFBundleIdentifier</key><string>com.quorle.veskruzav.mac</string>)"
                   R"(<key>CFBundleExecutable</key><string>Vesk Redav</string></dict></plist>)");
    }
    ASSERT_TRUE(QFile::copy(VESK_HELPER_STAND_IN, app + "/Contents/MacOS/Vesk Redav"));
    ASSERT_TRUE(QFile::copy(VESK_HELPER_PROGRAM, helperProgram));

    platform::Defaults preferences(appId, platform::Paths::underRoot(root.path()).preferencesFile(appId));
    ASSERT_TRUE(preferences.set(RelaunchHelper::sessionActiveKey, true));

    // The application runs briefly; the helper, started meanwhile, sees it end and opens it again.
    QProcess application;
    application.setProcessEnvironment(environmentFor(root.path()));
    application.setProgram(app + "/Contents/MacOS/Vesk Redav");
    application.setArguments({"600"});
    ASSERT_TRUE(application.startDetached());
    QProcess helper;
    helper.setProcessEnvironment(environmentFor(root.path()));
    helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    helper.start(helperProgram, {});
    ASSERT_TRUE(helper.waitForStarted(5000));

    QDeadlineTimer deadline(10'000);
    while (launchesIn(root.path()).size() < 2 && !deadline.hasExpired())
        QThread::msleep(50);
    EXPECT_EQ(launchesIn(root.path()), (QStringList{"first", "again"}));

    // A permitted quit: the preference is false when the reopened copy ends, and the helper is done.
    ASSERT_TRUE(preferences.set(RelaunchHelper::sessionActiveKey, false));
    ASSERT_TRUE(helper.waitForFinished(10'000));
    EXPECT_EQ(helper.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(helper.exitCode(), 0);
    EXPECT_EQ(launchesIn(root.path()), (QStringList{"first", "again"}));
}

TEST(HelperProgram, OutsideAnApplicationBundleItExitsAtOnceWithStatusOne)
{
    QTemporaryDir root;
    const QString loose = root.filePath("VeskRuzavHelper");
    ASSERT_TRUE(QFile::copy(VESK_HELPER_PROGRAM, loose));
    QProcess helper;
    helper.setProcessEnvironment(environmentFor(root.path()));
    helper.start(loose, {});
    ASSERT_TRUE(helper.waitForFinished(5000));
    EXPECT_EQ(helper.exitCode(), 1);
}
