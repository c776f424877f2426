/*
 * Drives a real Firefox ESR: writes a profile, starts the program on it, opens tabs through a
 * second launch on the same profile and reads the front window through the accessibility tree. The
 * preferences must be written before the program runs, and start returns successfully only once
 * the address field is readable. readFrontPage does one bounded walk from the focused window and
 * matches document titles against the window's to pick the page on screen. start and the base
 * class's waitForDocument repeat that read until it holds what they want.
 */
#include "support/RealFirefox.h"

#include "support/Eventually.h"

#include "platform/AtSpiAccessibility.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>

namespace {

using platform::AtSpiAccessibility;
using platform::AXElement;
using platform::AXValue;

// The profile's preferences: nothing of its own reaches the network, nothing waits for the user.
const char* const profilePreferences = R"(user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.startup.page", 0);
user_pref("browser.startup.homepage", "about:blank");
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("startup.homepage_welcome_url", "");
user_pref("startup.homepage_welcome_url.additional", "");
user_pref("browser.aboutwelcome.enabled", false);
user_pref("browser.newtabpage.enabled", false);
user_pref("browser.newtab.preload", false);
user_pref("browser.tabs.warnOnClose", false);
user_pref("browser.sessionstore.resume_from_crash", false);
user_pref("browser.sessionstore.max_resumed_crashes", -1);
user_pref("toolkit.startup.max_resumed_crashes", -1);
user_pref("browser.discovery.enabled", false);
user_pref("browser.safebrowsing.malware.enabled", false);
user_pref("browser.safebrowsing.phishing.enabled", false);
user_pref("browser.safebrowsing.downloads.enabled", false);
user_pref("browser.safebrowsing.update.enabled", false);
user_pref("browser.search.update", false);
user_pref("browser.search.suggest.enabled", false);
user_pref("browser.urlbar.speculativeConnect.enabled", false);
user_pref("browser.region.update.enabled", false);
user_pref("browser.region.network.url", "");
user_pref("app.update.auto", false);
user_pref("app.update.enabled", false);
user_pref("app.normandy.enabled", false);
user_pref("app.shield.optoutstudies.enabled", false);
user_pref("extensions.update.enabled", false);
user_pref("extensions.getAddons.cache.enabled", false);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("datareporting.healthreport.uploadEnabled", false);
user_pref("toolkit.telemetry.enabled", false);
user_pref("toolkit.telemetry.unified", false);
user_pref("toolkit.telemetry.archive.enabled", false);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("network.trr.mode", 5);
user_pref("doh-rollout.disable-heuristics", true);
user_pref("network.proxy.type", 0);
user_pref("network.captive-portal-service.enabled", false);
user_pref("network.connectivity-service.enabled", false);
user_pref("network.prefetch-next", false);
user_pref("network.dns.disablePrefetch", true);
user_pref("services.settings.server", "http://127.0.0.1:9/");
user_pref("accessibility.force_disabled", 0);
user_pref("dom.ipc.processCount", 1);
)";

// Both strings and URLs come back as text; anything else gives a null string. A failed role read
// therefore matches no branch of the walk.
QString text(const AXValue& value)
{
    if (const auto* s = std::get_if<QString>(&value))
        return *s;
    if (const auto* u = std::get_if<QUrl>(&value))
        return u->toString();
    return {};
}

// windowTitle appends this and readFrontPage cuts it off again, so the two must go on sharing it.
// For a page titled "News" the window reads "News — Mozilla Firefox".
const QString windowTitleEnd = QStringLiteral(" — Mozilla Firefox");

} // namespace

QString RealFirefox::installedProgram()
{
    const QString path = QStringLiteral("/usr/bin/firefox-esr");
    return QFileInfo(path).isExecutable() ? path : QString();
}

RealFirefox::RealFirefox(QString sessionBusAddress)
    : m_sessionBusAddress(std::move(sessionBusAddress))
{
}

QString RealFirefox::windowTitle(const QString& pageTitle) const
{
    return pageTitle + windowTitleEnd;
}

RealFirefox::~RealFirefox()
{
    // Ended here because the members go next: the process object first, then the scratch folder
    // with the profile in it.
    quit();
}

QProcessEnvironment RealFirefox::environment() const
{
    QProcessEnvironment environment = scratchEnvironment(m_scratch.path(), m_sessionBusAddress);
    // The first keeps a crash from opening the reporter's window, the second keeps Firefox from
    // going into safe mode after starts that ended badly.
    environment.insert(QStringLiteral("MOZ_CRASHREPORTER_DISABLE"), QStringLiteral("1"));
    environment.insert(QStringLiteral("MOZ_DISABLE_AUTO_SAFE_MODE"), QStringLiteral("1"));
    return environment;
}

QStringList RealFirefox::profileArguments() const
{
    // start and openInNewTab both pass these, so the second copy finds the running browser by its
    // profile instead of opening another one.
    return {QStringLiteral("--profile"), m_scratch.filePath(QStringLiteral("profile"))};
}

QString RealFirefox::start(AtSpiAccessibility& ax, std::chrono::milliseconds limit)
{
    if (program().isEmpty())
        return QStringLiteral("firefox-esr is not installed");
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return QStringLiteral("no X display (run under with-x-desktop.sh)");
    if (!m_scratch.isValid())
        return QStringLiteral("no scratch folder");
    // Matches the paths in scratchEnvironment, plus the profile. Folders already there are no
    // error.
    for (const char* folder : {"profile", "home/.config", "home/.cache", "home/.local/share", "runtime"}) {
        if (!QDir().mkpath(m_scratch.filePath(QLatin1String(folder))))
            return QStringLiteral("cannot make the scratch folders");
    }
    QFile::setPermissions(m_scratch.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Firefox reads user.js at startup and lets it override the profile's saved preferences, so it
    // has to be in place before the launch.
    QFile prefs(m_scratch.filePath(QStringLiteral("profile/user.js")));
    if (!prefs.open(QIODevice::WriteOnly) || prefs.write(profilePreferences) < 0)
        return QStringLiteral("cannot write the profile");
    // Closing flushes the buffered text to the file before Firefox looks for it.
    prefs.close();

    m_process.setProcessEnvironment(environment());
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setStandardOutputFile(m_scratch.filePath(QStringLiteral("browser.log")));
    m_process.start(program(), profileArguments() << QStringLiteral("about:blank"));
    if (!m_process.waitForStarted(10000))
        return QStringLiteral("firefox-esr did not start: ") + m_process.errorString();
    // readFrontPage looks the application up by this id and returns an empty page while it is
    // zero.
    m_pid = m_process.processId();

    // The field counts as readable once found, even if its text is empty, as has_value asks only
    // whether it was set.
    const bool ready = eventually([&] { return isRunning() && readFrontPage(ax).addressText.has_value(); }, limit);
    if (!ready) {
        QFile log(m_scratch.filePath(QStringLiteral("browser.log")));
        log.open(QIODevice::ReadOnly);
        return QStringLiteral("the browser's address field was never readable; its output ends: ")
            + QString::fromUtf8(log.readAll().right(2000));
    }
    return {};
}

bool RealFirefox::isRunning() const
{
    return m_process.state() == QProcess::Running;
}

bool RealFirefox::openInNewTab(const QUrl& address)
{
    // A copy started with no browser running would become the browser and not end by itself, so
    // handOver is reached only while one runs. Full encoding turns a space in the address into
    // %20.
    return isRunning()
        && handOver(program(), profileArguments() << QStringLiteral("--new-tab") << address.toString(QUrl::FullyEncoded),
                    environment());
}

RealFirefox::FrontPage RealFirefox::readFrontPage(AtSpiAccessibility& ax) const
{
    FrontPage page;
    if (m_pid == 0)
        return page;
    const AXElement application = ax.applicationElement(m_pid);
    const AXValue windowValue =
        ax.copyAttributeValue(application, QString::fromLatin1(platform::ax_attribute::focusedWindow)).value;
    // Points into windowValue, so that variable must outlive the walk.
    const auto* window = std::get_if<AXElement>(&windowValue);
    if (!window)
        return page;
    page.windowTitle = text(ax.copyAttributeValue(*window, QString::fromLatin1(platform::ax_attribute::title)).value);
    // Turns "News — Mozilla Firefox" into "News" for the comparison with document titles below. A
    // title without that ending is kept whole.
    const QString pageTitle = page.windowTitle.endsWith(windowTitleEnd) ? page.windowTitle.chopped(windowTitleEnd.size())
                                                                        : page.windowTitle;
    const QString role = QString::fromLatin1(platform::ax_attribute::role);
    AtSpiAccessibility::WalkLimits limits;
    limits.maxDepth = 8;
    limits.maxNodes = 4000;
    limits.budget = std::chrono::milliseconds(2000);
    ax.walk(*window, limits, [&](const AXElement& element, int depth) {
        const QString elementRole = text(ax.copyAttributeValue(element, role).value);
        // Known by its identifier, not by a title that could change with the interface language.
        if (elementRole == QLatin1String("AXComboBox") && !page.addressText
            && text(ax.copyAttributeValue(element, QString::fromLatin1(platform::ax_attribute::identifier)).value)
                == QLatin1String("urlbar-input")) {
            page.addressText = text(ax.copyAttributeValue(element, QString::fromLatin1(platform::ax_attribute::value)).value);
            return AtSpiAccessibility::WalkStep::skipChildren;
        }
        if (elementRole == QLatin1String("AXWebArea") && depth > 0) {
            const QString url = text(ax.copyAttributeValue(element, QString::fromLatin1(platform::ax_attribute::url)).value);
            const QString title = text(ax.copyAttributeValue(element, QString::fromLatin1(platform::ax_attribute::title)).value);
            // The title is what tells the page on screen from other documents in the tree; of
            // several with the same title, the first one met is taken.
            if (!page.documentAddress && title == pageTitle) {
                page.documentAddress = url;
                page.document = element;
            }
            // The page's own tree says nothing more of the window.
            return AtSpiAccessibility::WalkStep::skipChildren;
        }
        // No step ends the walk early, so it goes on until the tree or one of the limits runs out.
        return AtSpiAccessibility::WalkStep::descend;
    });
    return page;
}

bool RealFirefox::quit()
{
    return endProcess(m_process);
}

// The program's path serves only as a test here: an empty one becomes the skip reason. The lambda
// captures nothing, so the base constructor can call it while this object is still being built.
FirefoxDesktop::FirefoxDesktop()
    : RealBrowserDesktop(RealFirefox::installedProgram().isEmpty() ? QStringLiteral("firefox-esr is not installed") : QString(),
                         [](const QString& sessionBusAddress) { return std::make_unique<RealFirefox>(sessionBusAddress); })
{
}
