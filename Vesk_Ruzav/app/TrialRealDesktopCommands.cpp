/*
 * Starts programs on a real X11 desktop, reports what it shows and checks which applications run,
 * with all results printed as "trial:" console lines. registerCommands() ties every command to one
 * handler and one argument check, and run() tells them apart by name. attach() adds observers that
 * print launches and activations between commands. Both ask for the current application each time
 * and do nothing without one; on a simulated desktop attach() stays silent, while run() says that
 * a real one is needed.
 */
#include "app/TrialRealDesktopCommands.h"

#include "app/VeskRuzavMacApp.h"

#include "platform/AtSpiAccessibility.h"
#include "platform/Console.h"
#include "platform/Paths.h"
#include "platform/Platform.h"
#include "platform/X11Connection.h"
#include "platform/X11Desktop.h"

#include <QDir>
#include <QImage>
#include <QProcess>


using platform::consoleLine;

namespace {

// Gives, for example, "Text Editor (org.example.Editor)", or "Text Editor (no entry)" for an
// application without an identifier.
QString describe(const platform::RunningApplication& app)
{
    return QStringLiteral("%1 (%2)").arg(app.localizedName, app.bundleIdentifier.value_or(QStringLiteral("no entry")));
}

// The whole screen of the display, as it shows now.
QImage grabScreen()
{
    // The connection serves this one grab and is released on return. If the display cannot be
    // opened the image is null, which the screenshot command reports as a failure.
    const std::unique_ptr<platform::X11Connection> x = platform::X11Connection::open();
    return x ? platform::grabX11Screen(*x) : QImage();
}

} // namespace

// Takes a function instead of a pointer, so that nothing here goes stale when the application is
// absent or replaced.
TrialRealDesktopCommands::TrialRealDesktopCommands(std::function<VeskRuzavMacApp*()> app)
    : m_app(std::move(app))
{
}

void TrialRealDesktopCommands::registerCommands(TrialCommandRegistry& registry)
{
    // The handler captures this object, which must therefore live as long as the registry can call
    // it.
    const auto handler = [this](int line, const QString& command, const QStringList& arguments) {
        run(line, command, arguments);
    };
    // The usage texts contain an ellipsis character and need UTF-8; the command names are plain
    // ASCII.
    const auto add = [&](const char* name, TrialCommandRegistry::Arity arity, const char* usage) {
        registry.add(QString::fromLatin1(name), arity, QString::fromUtf8(usage), handler, &checkArguments);
    };
    // The program is required, and any number of arguments may follow it.
    add("desktop-run", {1, -1}, "<program> [argument …]  start a program on the display, outside the application");
    add("desktop-windows", {0, 0}, "print the on-screen windows, front to back");
    add("desktop-screenshot", {1, 1}, "<name>  write the screen to <name>.png in the run's output folder");
    add("desktop-expect", {2, 2}, "running|ended <desktop entry id>  check that its application runs, or not");
    add("desktop-accessibility", {0, 0},
        "print how many calls the run has made on the desktop's accessibility bus (AT-SPI2) so far");
}

// Returns the message for a refused argument, or nothing when the arguments will do. It reads
// arguments[0] directly, so the count must have been checked against the arity first.
std::optional<QString> TrialRealDesktopCommands::checkArguments(const QString& command, const QStringList& arguments)
{
    if (command == QLatin1String("desktop-expect") && arguments[0] != QLatin1String("running") &&
        arguments[0] != QLatin1String("ended"))
        return QStringLiteral("desktop-expect takes 'running' or 'ended', not '%1'").arg(arguments[0]);
    // The name becomes a file directly in the output folder, so "shots/menu", ".." and ".menu" are
    // refused while "menu" passes.
    if (command == QLatin1String("desktop-screenshot") &&
        (arguments[0].contains(QLatin1Char('/')) || arguments[0].startsWith(QLatin1Char('.'))))
        return QStringLiteral("a screenshot's name is a plain file name, not '%1'").arg(arguments[0]);
    return std::nullopt;
}

void TrialRealDesktopCommands::attach()
{
    // A registered m_launches marks the observers as in place; without that test a repeated call
    // would register them again.
    VeskRuzavMacApp* app = m_app();
    if (!app || app->platform().isDesktopSimulated() || m_launches.isRegistered())
        return;
    platform::Platform& platform = app->platform();
    // Makes an observer for one phrase. It keeps the bare pointer to the text, so pass only string
    // literals, and it refers to the platform, which has to outlive the observers.
    const auto printer = [&platform](const char* what) {
        return [&platform, what](const platform::Notification& n) {
            const qint64 pid =
                n.userInfo.value(QString::fromLatin1(platform::workspace_notification::applicationKey)).toLongLong();
            // The notification carries just a process id here; one that the workspace does not
            // know prints nothing.
            if (const auto known = platform.workspace().application(pid))
                consoleLine(QStringLiteral("trial: %1 %2").arg(describe(*known), QString::fromLatin1(what)));
        };
    };
    m_launches = platform.workspaceCenter().addObserver(platform::workspace_notification::didLaunchApplication,
                                                        printer("has started"));
    m_activations = platform.workspaceCenter().addObserver(platform::workspace_notification::didActivateApplication,
                                                           printer("is in front"));
}

// The line number of the command serves only the failure messages, so that a reader can find the
// step that went wrong.
void TrialRealDesktopCommands::run(int line, const QString& command, const QStringList& arguments)
{
    VeskRuzavMacApp* app = m_app();
    if (!app)
        return;
    platform::Platform& platform = app->platform();
    if (platform.isDesktopSimulated()) {
        consoleLine(QStringLiteral("trial: line %1: %2 needs a real desktop (--real-desktop)").arg(line).arg(command));
        return;
    }
    if (command == QLatin1String("desktop-run")) {
        qint64 pid = 0;
        // The program runs detached and is not ended with the trial. Its arguments are passed as a
        // list without a shell, so quotes and wildcards have no special meaning. Success means
        // only that the process started, not that a window appeared.
        if (QProcess::startDetached(arguments[0], arguments.mid(1), QString(), &pid))
            consoleLine(QStringLiteral("trial: started %1 (process %2)").arg(arguments[0]).arg(pid));
        else
            consoleLine(QStringLiteral("trial: line %1: could not start %2").arg(line).arg(arguments[0]));
    } else if (command == QLatin1String("desktop-windows")) {
        QStringList windows;
        for (const platform::WindowInfo& window : platform.windowList().onScreenWindows()) {
            const QRect r = window.bounds.toRect();
            QString owner = window.ownerName.isEmpty() ? QStringLiteral("(unnamed)") : window.ownerName;
            // The title is added only when it says more than the owner's name: owner "Files" with
            // title "Home" gives both, while owner and title "Files" gives the name once.
            if (!window.title.isEmpty() && window.title != window.ownerName)
                owner += QStringLiteral(" \u201c%1\u201d").arg(window.title);
            windows << QStringLiteral("%1 at %2,%3 %4×%5")
                           .arg(owner)
                           .arg(r.x())
                           .arg(r.y())
                           .arg(r.width())
                           .arg(r.height());
        }
        consoleLine(QStringLiteral("trial: windows, front to back: %1")
                        .arg(windows.isEmpty() ? QStringLiteral("none") : windows.join(QStringLiteral("; "))));
    } else if (command == QLatin1String("desktop-screenshot")) {
        QString folder = qEnvironmentVariable(outputVariable);
        if (folder.isEmpty())
            folder = qEnvironmentVariable(platform::Paths::rootVariable);
        // For the name "menu" the file is "menu.png" in that folder.
        const QString path = QDir(folder).absoluteFilePath(arguments[0] + QStringLiteral(".png"));
        const QImage screen = grabScreen();
        // The folder has to be created before saving, because saving an image does not create
        // folders. A null image ends the test first, so a failed grab creates nothing.
        if (!screen.isNull() && QDir().mkpath(folder) && screen.save(path))
            consoleLine(QStringLiteral("trial: screenshot %1").arg(path));
        else
            consoleLine(QStringLiteral("trial: line %1: could not write the screenshot %2").arg(line).arg(path));
    } else if (command == QLatin1String("desktop-expect")) {
        const bool wantRunning = arguments[0] == QLatin1String("running");
        std::optional<platform::RunningApplication> found;
        // An application without an identifier never matches. If several share the identifier the
        // last one is kept, which affects only the printed name.
        for (const platform::RunningApplication& running : platform.workspace().runningApplications())
            if (running.bundleIdentifier == arguments[1])
                found = running;
        // Found and wanted must agree. With "ended" and the application still there, the line
        // reads "check failed: <id> still runs"; the failure is only printed, and the method
        // returns as usual.
        if (found && wantRunning)
            consoleLine(QStringLiteral("trial: %1 runs, as expected").arg(describe(*found)));
        else if (!found && !wantRunning)
            consoleLine(QStringLiteral("trial: %1 does not run, as expected").arg(arguments[1]));
        else
            consoleLine(QStringLiteral("trial: line %1: check failed: %2 %3")
                            .arg(line)
                            .arg(arguments[1], found ? QStringLiteral("still runs") : QStringLiteral("does not run")));
    } else if (command == QLatin1String("desktop-accessibility")) {
        // Only the AT-SPI implementation counts its calls, so the cast also tells whether the real
        // bus is in use; null means another implementation stands in its place.
        if (const auto* atspi = dynamic_cast<const platform::AtSpiAccessibility*>(&platform.accessibility()))
            consoleLine(QStringLiteral("trial: accessibility calls so far: %1").arg(atspi->callsMade()));
        else
            consoleLine(QStringLiteral("trial: line %1: the accessibility is simulated (the session has no "
                                       "accessibility bus)").arg(line));
    }
}
