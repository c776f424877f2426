#include "platform/MediaBackend.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform::media;

// The programs' choice holds whatever the environment asked for.
TEST(MediaBackend, TheProgramsChooseTheirOwnBackEnd)
{
    qputenv("QT_MEDIA_BACKEND", "gstreamer");
    chooseBackend();
    EXPECT_EQ(qgetenv("QT_MEDIA_BACKEND"), QByteArray(backendName));
}

// The machine the programs are built on has the back end with every library it needs (the build's
// dependencies bring them): without it no video would ever play.
TEST(MediaBackend, TheChosenBackEndLoadsHere)
{
    QString reason;
    EXPECT_TRUE(backendLoadsFrom(QCoreApplication::libraryPaths(), &reason)) << reason.toStdString();
    EXPECT_TRUE(backendUsable());
}

// Folders without the plug-in, or with a file that only bears its name, say no and why.
TEST(MediaBackend, NoUsablePluginIsNoAndSaysWhy)
{
    QTemporaryDir empty;
    QString reason;
    EXPECT_FALSE(backendLoadsFrom({empty.path()}, &reason));
    EXPECT_TRUE(reason.contains(QLatin1String("no plug-in"))) << reason.toStdString();

    QTemporaryDir impostor;
    QDir(impostor.path()).mkpath(QStringLiteral("multimedia"));
    QFile file(impostor.filePath(QStringLiteral("multimedia/libffmpegmediaplugin.so")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a library");
    file.close();
    EXPECT_FALSE(backendLoadsFrom({impostor.path()}, &reason));
}
