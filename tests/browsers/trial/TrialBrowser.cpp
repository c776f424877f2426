// The browser trial: a real browser (Firefox ESR or Chromium) on the desktop this runs on
// (with-x-desktop.sh), the application's blocking services reading it through the real accessibility
// and steering it through XTest, a session that blocks one site and a guarded site. Prints what happens
// and writes screenshots of the whole screen to the folder given.
//
//   vesk-trial-browser firefox|chromium <screenshot folder>
#include "../BlockingApp.h"

#include "support/RealChromium.h"
#include "support/RealFirefox.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QUrlQuery>

#include <cstdio>

namespace {

void say(const QString& line)
{
    // The text goes in as an argument rather than as the format, so percent signs in a browser's
    // address are printed as they are.
    std::printf("trial-browser: %s\n", qPrintable(line));
    // Flushing after each line keeps the progress visible while the trial runs, also when the
    // output goes to a pipe or a log.
    std::fflush(stdout);
}

bool shoot(const QString& folder, const QString& name)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    const QString path = QDir(folder).filePath(name);
    // Window 0 stands for the whole screen, so the picture shows the browser with the desktop
    // around it. The save runs only when there is a screen, and both failures end in the same
    // message.
    if (!screen || !screen->grabWindow(0).save(path, "PNG")) {
        say(QStringLiteral("could not write %1").arg(path));
        return false;
    }
    say(QStringLiteral("screenshot %1").arg(path));
    return true;
}

QString field(RealBrowser& browser, platform::AtSpiAccessibility& ax)
{
    const RealBrowser::FrontPage front = browser.readFrontPage(ax);
    // Both texts go into one arg call, which fills the markers in a single pass. With chained
    // calls an encoded address such as url=http%3A%2F%2F would offer its own %3 and %2 as markers
    // to the next call.
    return QStringLiteral("\"%1\" (window \"%2\")").arg(front.addressText.value_or(QStringLiteral("(unread)")), front.windowTitle);
}

int run(RealBrowserDesktop& desktop, const QString& folder)
{
    // Both reasons must be ruled out before the browser and the accessibility are dereferenced
    // below.
    if (!desktop.skipReason.isEmpty()) {
        say(QStringLiteral("cannot run: ") + desktop.skipReason);
        return 1;
    }
    if (!desktop.failure.isEmpty()) {
        say(QStringLiteral("the browser did not start: ") + desktop.failure);
        return 1;
    }
    RealBrowser& browser = *desktop.browser;
    platform::AtSpiAccessibility& ax = *desktop.ax;
    say(QStringLiteral("%1 runs (process %2) and its window is read").arg(browser.name()).arg(browser.processIdentifier()));

    // The site is declared before the application, so it is destroyed after it and answers for as
    // long as the application exists.
    LocalHttpServer site;
    if (!browserdesktop::serveSite(site)) {
        say(QStringLiteral("no port for the site"));
        return 1;
    }
    browserdesktop::BlockingApp app(desktop);
    if (!app.pages) {
        say(QStringLiteral("the application's pages could not be served"));
        return 1;
    }
    say(QStringLiteral("the shield page is served at %1, the pause page at %2")
            .arg(app.pages->shieldPageAddress().toString(), app.pages->pausePageAddress().toString()));
    // The blocked site and the guarded item are both in place before the engine starts.
    app.blockAllTheTime(QStringLiteral("blocked.localhost"));
    app.platform->standardDefaults().set(QString::fromLatin1(GuardedItemsStore::guardedItemsKey),
                                         QStringList{QStringLiteral("web:paused.localhost")});
    app.engine->start();
    // Lets events already queued by the start be handled before the first tab opens.
    QCoreApplication::processEvents();
    say(QStringLiteral("a session blocks blocked.localhost; paused.localhost has the mindful pause"));

    int failures = 0;
    const QUrl blocked = browserdesktop::siteAddress(site, "blocked");
    say(QStringLiteral("opening %1 in a new tab").arg(blocked.toString()));
    // By its window's title: Chromium's tree is built only once the watcher has asked for it.
    if (!browser.openInNewTab(blocked) || !browserdesktop::BlockingApp::loads(browser, ax, QStringLiteral("A site"))) {
        say(QStringLiteral("the site did not open: ") + field(browser, ax));
        return 1;
    }
    // The result of a screenshot is not counted: a picture that can't be written is reported by
    // shoot but doesn't fail the trial.
    shoot(folder, QStringLiteral("1-blocked-site-open.png"));
    // Two things must hold: the scan sees the tab steered for this host, and then the window's
    // title shows that the shield page really loaded. The second wait is skipped when the first
    // fails.
    const bool shielded = app.scanUntilShielded(browser, ax, QStringLiteral("blocked.localhost"))
        && browserdesktop::BlockingApp::loads(browser, ax, QStringLiteral("This site is blocked"));
    say(QStringLiteral("%1 the tab to the shield page: the field reads %2")
            .arg(shielded ? QStringLiteral("steered") : QStringLiteral("FAILED to steer"), field(browser, ax)));
    // A miss here is counted instead of ending the run, so the guarded site is still tried.
    failures += shielded ? 0 : 1;
    shoot(folder, QStringLiteral("2-blocked-site-shielded.png"));

    const QUrl guarded = browserdesktop::siteAddress(site, "paused");
    say(QStringLiteral("opening %1 in a new tab").arg(guarded.toString()));
    browser.openInNewTab(guarded);
    // The pause page carries the address it stands in for in its url query item. Comparing it
    // fully decoded, where %3A%2F%2F reads as ://, proves that the pause belongs to this tab's
    // address and not to another one.
    const bool paused = app.scanUntil(browser, ax, [&](const QUrl& shown) {
        return app.watcher->pages().isPausePage(shown)
            && QUrlQuery(shown).queryItemValue(QStringLiteral("url"), QUrl::FullyDecoded) == guarded.toString();
    })
        && browserdesktop::BlockingApp::loads(browser, ax, QStringLiteral("Vesk Redav"));
    say(QStringLiteral("%1 the tab to the pause page: the field reads %2")
            .arg(paused ? QStringLiteral("steered") : QStringLiteral("FAILED to steer"), field(browser, ax)));
    failures += paused ? 0 : 1;
    shoot(folder, QStringLiteral("3-guarded-site-paused.png"));

    browser.quit();
    say(failures == 0 ? QStringLiteral("done: the blocked site was shielded and the guarded site paused")
                      : QStringLiteral("done with %1 failure(s)").arg(failures));
    // The exit code is 0 when both sites were steered and 1 for a failure; main returns 2 for
    // wrong arguments.
    return failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    // With a wrong number of arguments the name stays empty and matches neither browser, so
    // argv[2] is read only when it was given.
    const QString browser = argc == 3 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (browser != QLatin1String("firefox") && browser != QLatin1String("chromium")) {
        std::fprintf(stderr, "usage: %s firefox|chromium <screenshot folder>\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(folder);
    // Each desktop is built inside its own branch, so a run constructs just the one asked for, and
    // it outlives the references that run takes from it.
    if (browser == QLatin1String("chromium")) {
        ChromiumDesktop chromium;
        return run(chromium, folder);
    }
    FirefoxDesktop firefox;
    return run(firefox, folder);
}
