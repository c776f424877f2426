/*
 * Starts a real Chromium on a scratch profile and reads its front window through the accessibility
 * tree. start launches the binary and waits for the window's title alone; wake must follow before
 * the address field and document can be counted on. readFrontPage looks for both in one bounded
 * walk from the focused window, and start and wake poll it. Tabs are opened by a second launch
 * with the same arguments, which the shared profile leads to the running browser.
 */
#include "support/RealChromium.h"

#include "support/Eventually.h"

#include "platform/AtSpiAccessibility.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {

using platform::AtSpiAccessibility;
using platform::AXElement;
using platform::AXValue;

// The browser's own binary. Started directly rather than through the package's launcher, which adds
// the machine's flags (/etc/chromium.d: extensions, service keys) to every start.
const QString chromiumBinary = QStringLiteral("/usr/lib/chromium/chromium");

// Turns an attribute's value into text. A value of another kind gives a null string, which equals
// none of the roles or titles compared below, so an unreadable attribute simply fails to match.
QString chromiumText(const AXValue& value)
{
    if (const auto* s = std::get_if<QString>(&value))
        return *s;
    if (const auto* u = std::get_if<QUrl>(&value))
        return u->toString();
    return {};
}

} // namespace

bool RealChromium::isInstalled()
{
    // Both are needed: program() names the first, while start and openInNewTab run the second.
    return QFileInfo(QStringLiteral("/usr/bin/chromium")).isExecutable() && QFileInfo(chromiumBinary).isExecutable();
}

RealChromium::RealChromium(QString sessionBusAddress)
    : m_sessionBusAddress(std::move(sessionBusAddress))
{
}

RealChromium::~RealChromium()
{
    // The process must be gone first, or it would go on filling the folder that is being removed.
    quit();
    // Its helper processes outlive the browser's own by a moment and still write into the profile.
    eventually([&] { return m_scratch.remove(); }, std::chrono::seconds(5));
}

QProcessEnvironment RealChromium::environment() const
{
    QProcessEnvironment environment = scratchEnvironment(m_scratch.path(), m_sessionBusAddress);
    // readFrontPage knows the address field by its English title, so the interface language must
    // not follow the machine's locale.
    environment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en_US"));
    environment.insert(QStringLiteral("CHROME_DESKTOP"), QStringLiteral("chromium.desktop"));
    return environment;
}

QStringList RealChromium::arguments() const
{
    // Used for the first start and for each handover; callers append the address last. The profile
    // folder has to be the same both times, since Chromium finds a running instance through it.
    QStringList arguments{
        QStringLiteral("--user-data-dir=") + m_scratch.filePath(QStringLiteral("profile")),
        QStringLiteral("--ozone-platform=x11"),
        QStringLiteral("--lang=en-US"),
        QStringLiteral("--no-first-run"),
        QStringLiteral("--no-default-browser-check"),
        QStringLiteral("--disable-search-engine-choice-screen"),
        QStringLiteral("--disable-background-networking"),
        QStringLiteral("--disable-sync"),
        QStringLiteral("--disable-component-update"),
        QStringLiteral("--disable-default-apps"),
        QStringLiteral("--disable-extensions"),
        QStringLiteral("--disable-client-side-phishing-detection"),
        QStringLiteral("--disable-domain-reliability"),
        QStringLiteral("--disable-features=Translate,MediaRouter,OptimizationHints,AutofillServerCommunication,"
                       "CertificateTransparencyComponentUpdater,DnsOverHttps"),
        // Only loopback is reached: what is typed into the address field would otherwise go to the
        // default search engine as suggestions and preconnections. The *.localhost sites resolve to
        // loopback inside the browser.
        QStringLiteral("--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE localhost, EXCLUDE *.localhost, "
                       "EXCLUDE 127.0.0.1"),
        QStringLiteral("--safebrowsing-disable-auto-update"),
        QStringLiteral("--no-pings"),
        QStringLiteral("--disable-breakpad"),
        QStringLiteral("--password-store=basic"),
        QStringLiteral("--disable-session-crashed-bubble"),
        QStringLiteral("--noerrdialogs"),
        QStringLiteral("--disable-gpu"),
        QStringLiteral("--window-position=0,0"),
        QStringLiteral("--window-size=1280,860"),
    };
    // Chromium refuses to run as root inside its sandbox. --test-type keeps the bar that warns of the
    // flag off the window (it would take the top of every page in the screenshots).
    if (::geteuid() == 0)
        arguments << QStringLiteral("--no-sandbox") << QStringLiteral("--test-type");
    return arguments;
}

QString RealChromium::start(AtSpiAccessibility& ax, std::chrono::milliseconds limit)
{
    if (!isInstalled())
        return QStringLiteral("chromium is not installed");
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return QStringLiteral("no X display (run under with-x-desktop.sh)");
    if (!m_scratch.isValid())
        return QStringLiteral("no scratch folder");
    for (const char* folder : {"profile", "home/.config", "home/.cache", "home/.local/share", "runtime"}) {
        if (!QDir().mkpath(m_scratch.filePath(QLatin1String(folder))))
            return QStringLiteral("cannot make the scratch folders");
    }
    // The XDG rules ask for a runtime folder that its owner alone can access.
    QFile::setPermissions(m_scratch.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    m_process.setProcessEnvironment(environment());
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setStandardOutputFile(m_scratch.filePath(QStringLiteral("browser.log")));
    m_process.start(chromiumBinary, arguments() << QStringLiteral("about:blank"));
    if (!m_process.waitForStarted(10000))
        return QStringLiteral("chromium did not start: ") + m_process.errorString();
    // The process is the browser itself, not a launcher, so this id is the one its accessibility
    // application is looked up by.
    m_pid = m_process.processId();

    // Its window is listed without its contents until a client asks for them (see wake).
    const bool ready = eventually(
        [&] { return isRunning() && readFrontPage(ax).windowTitle == windowTitle(QStringLiteral("about:blank")); }, limit);
    if (!ready) {
        QFile log(m_scratch.filePath(QStringLiteral("browser.log")));
        log.open(QIODevice::ReadOnly);
        return QStringLiteral("the browser's window was never readable; its output ends: ")
            + QString::fromUtf8(log.readAll().right(2000));
    }
    return {};
}

bool RealChromium::wake(AtSpiAccessibility& ax)
{
    // The attribute only asks for the tree; the wait below finds out when it has been built. The
    // id must be set by now, so this comes after start.
    if (ax.setAttributeValue(ax.applicationElement(m_pid), QString::fromLatin1(platform::ax_attribute::manualAccessibility),
                             true)
        != platform::AXError::success)
        return false;
    return eventually([&] { return readFrontPage(ax).addressText.has_value(); }, std::chrono::seconds(20));
}

bool RealChromium::isRunning() const
{
    return m_process.state() == QProcess::Running;
}

bool RealChromium::openInNewTab(const QUrl& address)
{
    // Without a running browser the second copy would become the browser itself and not end, so
    // that is ruled out first. True means the command ended well, not that the page has loaded;
    // waitForDocument tells that.
    return isRunning() && handOver(chromiumBinary, arguments() << address.toString(QUrl::FullyEncoded), environment());
}

RealBrowser::FrontPage RealChromium::readFrontPage(AtSpiAccessibility& ax) const
{
    FrontPage page;
    if (m_pid == 0)
        return page;
    const AXElement application = ax.applicationElement(m_pid);
    const AXValue windowValue =
        ax.copyAttributeValue(application, QString::fromLatin1(platform::ax_attribute::focusedWindow)).value;
    const auto* window = std::get_if<AXElement>(&windowValue);
    if (!window)
        return page;
    page.windowTitle =
        chromiumText(ax.copyAttributeValue(*window, QString::fromLatin1(platform::ax_attribute::title)).value);
    const QString role = QString::fromLatin1(platform::ax_attribute::role);
    // The tree can be large or slow to answer, so depth, node count and time are all capped.
    // Whatever was not found by then stays nullopt.
    AtSpiAccessibility::WalkLimits limits;
    limits.maxDepth = 24;
    limits.maxNodes = 4000;
    limits.budget = std::chrono::milliseconds(2000);
    ax.walk(*window, limits, [&](const AXElement& element, int depth) {
        const QString elementRole = chromiumText(ax.copyAttributeValue(element, role).value);
        // The first match wins. The optional is set even when the field's text is empty, so it
        // tells whether the field was found.
        if (elementRole == QLatin1String("AXTextField") && !page.addressText
            && chromiumText(ax.copyAttributeValue(element, QString::fromLatin1(platform::ax_attribute::title)).value)
                == QLatin1String("Address and search bar")) {
            page.addressText =
                chromiumText(ax.copyAttributeValue(element, QString::fromLatin1(platform::ax_attribute::value)).value);
        } else if (elementRole == QLatin1String("AXWebArea") && depth > 0) {
            // Only the selected tab's page is in the tree, on screen.
            const AXValue showing = ax.copyAttributeValue(element, QString::fromLatin1(platform::ax_attribute::showing)).value;
            const auto* shown = std::get_if<bool>(&showing);
            // A showing value that is missing or not a bool counts as hidden, and the first shown
            // document is kept.
            if (!page.documentAddress && shown && *shown) {
                page.documentAddress =
                    chromiumText(ax.copyAttributeValue(element, QString::fromLatin1(platform::ax_attribute::url)).value);
                page.document = element;
            }
            // The page's own tree says nothing more of the window.
            return AtSpiAccessibility::WalkStep::skipChildren;
        }
        // Web areas return above, so when the document is the last of the two to be found, the
        // walk stops at the next other element.
        if (page.addressText && page.documentAddress)
            return AtSpiAccessibility::WalkStep::stop;
        return AtSpiAccessibility::WalkStep::descend;
    });
    return page;
}

std::optional<QUrl> RealChromium::fieldAddress(const FrontPage& page) const
{
    if (!page.addressText)
        return std::nullopt;
    if (page.addressText->contains(QLatin1String("://")))
        return RealBrowser::fieldAddress(page);
    const QUrl address(QStringLiteral("http://") + *page.addressText);
    if (!address.isValid())
        return std::nullopt;
    return address;
}

bool RealChromium::quit()
{
    return endProcess(m_process);
}

// The text of the install check becomes the skip reason. The base calls start but not wake, so a
// test that reads the address field or the document has to wake the browser itself.
ChromiumDesktop::ChromiumDesktop()
    : RealBrowserDesktop(RealChromium::isInstalled() ? QString() : QStringLiteral("chromium is not installed"),
                         [](const QString& sessionBusAddress) { return std::make_unique<RealChromium>(sessionBusAddress); })
{
}
