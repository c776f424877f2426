// The prayer widget: a small window on the desktop, below the other windows, that shows today's prayer
// windows and a countdown from the documents the application writes into the shared prayer directory.
#include "SingleCopyLock.h"
#include "WidgetProgram.h"

#include "platform/Paths.h"
#include "platform/X11Desktop.h"
#include "prayer-core/PrayerRecords.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    // On a Wayland session too the window goes through XWayland, where the window manager keeps it below
    // the others and off the taskbar.
    platform::preferX11Windows();
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("VeskRuzavPrayerWidget"));
    QGuiApplication::setQuitOnLastWindowClosed(true);

    // A trial run or a test names a root of its own; only then are the trial switches honoured.
    const bool underRoot = !qEnvironmentVariableIsEmpty(platform::Paths::rootVariable);
    const platform::Paths paths = underRoot ? platform::Paths::fromEnvironment() : platform::Paths::forApplication();
    const prayerwidget::WidgetOptions options = prayerwidget::parseWidgetOptions(QGuiApplication::arguments(), underRoot);
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "VeskRuzavPrayerWidget: %s\n", qPrintable(options.error));
        return 2;
    }
    // One copy per user: a second one (the autostart entry and the application may both start it at
    // login) ends at once. A trial run or a test keeps its lock under its own root. A lock that cannot
    // be taken at all does not keep the widget from the desktop.
    const QString lockFolder = underRoot ? QDir(paths.caches()).filePath(QStringLiteral("VeskRuzav")) : QString();
    if (!lockFolder.isEmpty())
        QDir().mkpath(lockFolder);
    prayerwidget::SingleCopyLock lock;
    QString lockError;
    switch (lock.acquire(prayerwidget::SingleCopyLock::pathIn(lockFolder), &lockError)) {
    case prayerwidget::SingleCopyLock::Outcome::acquired:
        break;
    case prayerwidget::SingleCopyLock::Outcome::heldByAnother:
        std::fprintf(stderr, "VeskRuzavPrayerWidget: another copy runs already\n");
        return 0;
    case prayerwidget::SingleCopyLock::Outcome::failed:
        std::fprintf(stderr, "VeskRuzavPrayerWidget: no single-copy lock: %s\n", qPrintable(lockError));
        break;
    }
    const QString placementFile =
        QDir(paths.applicationSupport()).filePath(QStringLiteral("VeskRuzav/PrayerWidget/widget.json"));
    prayerwidget::WidgetProgram program(options, prayer::sharedPrayerDirectory(paths), placementFile);
    if (!program.start())
        return 1;
    return QGuiApplication::exec();
}
