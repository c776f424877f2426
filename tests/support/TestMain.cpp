// The main of every test program: a widgets application object (offscreen unless a platform is chosen),
// so that timers, QML and network replies run as in the application.
#include "platform/MediaBackend.h"

#include <QApplication>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleMock(&argc, argv);
    // The programs' own media back end, whatever the machine or the environment would pick.
    platform::media::chooseBackend();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Pages (the shield page and the like) need the web engine prepared before the application
    // object exists. This only registers the engine's start-up work; the engine itself starts with the
    // first page, so a program that shows none is unaffected. Its renderer cannot use Chromium's
    // sandbox when tests run as root, and tests load only the application's own pages.
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS") && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (!QCoreApplication::instance())
        QtWebEngineQuick::initialize();
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
