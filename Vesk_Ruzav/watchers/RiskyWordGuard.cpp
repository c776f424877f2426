/*
 * Finds risky words on screen by walking an application's accessibility tree and raises the shield
 * over the window that shows one. AppGuardLoop calls check() with the application; check() takes
 * its focused window, walks it through scanForRiskyWord and, on a hit, hands the window's frame to
 * the loop's shield. The element budget links the two: the walk lowers it in place, and check()
 * reads the amount spent to tell whether the application has built its tree yet.
 * BrowserWatcher::judgeHost uses the same walk for browser pages, with limits of its own.
 */
#include "watchers/RiskyWordGuard.h"

#include "blocking/RiskyWords.h"
#include "watchers/AXAttributeName.h"
#include "watchers/AXHelpers.h"

namespace {

RiskyWordAppRuzav* sharedRiskyWordGuard = nullptr;

// The walk goes no deeper below the window than this.
constexpr int scanDepthLimit = 20;

// The guard's name for the application on the shield.
QString subjectOf(const platform::RunningApplication& application)
{
    if (!application.localizedName.isEmpty())
        return application.localizedName;
    if (application.bundleIdentifier && !application.bundleIdentifier->isEmpty())
        return *application.bundleIdentifier;
    return QStringLiteral("App");
}

} // namespace

const QSet<QString>& RiskyWordAppRuzav::riskyWordApps()
{
    static const QSet<QString> apps{QStringLiteral("com.hnc.Discord"), QStringLiteral("net.whatsapp.WhatsApp"),
                                    QStringLiteral("desktop.WhatsApp")};
    return apps;
}

// The callback captures this and uses m_woken and m_settings. m_loop is declared last in the
// class, so it is built after both and destroyed before them; keep that order.
RiskyWordAppRuzav::RiskyWordAppRuzav(const AppGuardServices& services, const RiskyWordSettings& settings)
    : m_settings(settings)
    , m_loop(services,
             AppGuardLoop::Config{QString::fromLatin1(RiskyWords::guardId), riskyWordApps(), checkInterval,
                                  shieldSpacing},
             [this](const platform::RunningApplication& application) { check(application); })
{
}

RiskyWordAppRuzav::~RiskyWordAppRuzav()
{
    // Only the installed instance clears the pointer, so destroying another one leaves shared()
    // intact.
    if (sharedRiskyWordGuard == this)
        sharedRiskyWordGuard = nullptr;
}

RiskyWordAppRuzav* RiskyWordAppRuzav::shared() { return sharedRiskyWordGuard; }

void RiskyWordAppRuzav::setShared(RiskyWordAppRuzav* instance) { sharedRiskyWordGuard = instance; }

void RiskyWordAppRuzav::start() { m_loop.start(); }

void RiskyWordAppRuzav::check(const platform::RunningApplication& application)
{
    platform::Accessibility& accessibility = m_loop.services().accessibility;
    const qint64 pid = application.processIdentifier;
    const platform::AXElement app = accessibility.applicationElement(pid);
    if (!m_woken.contains(pid)) {
        // Chat applications built on web views expose their text only once an assistive client asks.
        accessibility.setAttributeValue(app, attribute(platform::ax_attribute::manualAccessibility), true);
        accessibility.setAttributeValue(app, attribute(platform::ax_attribute::enhancedUserInterface), true);
    }
    const auto window = axElementAttribute(app, attribute(platform::ax_attribute::focusedWindow));
    if (!window)
        return;
    int budget = scanBudget;
    const std::optional<QString> word =
        scanForRiskyWord(*window, 0, RiskyWords::activeWords(m_settings), budget, longestText);
    // The budget spent is the number of elements read: 4000 - 3960 = 40 is just enough to count as
    // built. A smaller walk leaves the process out of m_woken, so the next check asks for the tree
    // again.
    if (scanBudget - budget >= populatedTreeSize)
        m_woken.insert(pid);
    // The claim is tested second, so a check that found no word never makes one.
    if (!word || !m_loop.claimAction())
        return;
    m_loop.showShield(subjectOf(application), BlockReason::riskyWord, axFrame(*window));
}

namespace {

std::optional<QString> scanElement(const platform::AXElement& element, int depth, const RiskyWords::Matcher& words,
                                   int& budget, qsizetype longestText)
{
    // All branches of the walk share one budget, so once it reaches 0 the remaining siblings
    // return at once, whatever their depth.
    if (budget <= 0)
        return std::nullopt;
    --budget;
    // A browser keeps its background tabs' pages in the tree: only the page on screen is read.
    static const QString role = attribute(platform::ax_attribute::role);
    static const QString showing = attribute(platform::ax_attribute::showing);
    // A hidden page costs one unit, and its whole subtree is left out.
    if (axStringAttribute(element, role) == QLatin1String("AXWebArea") && axBoolAttribute(element, showing) == false)
        return std::nullopt;
    static const QString textAttributes[] = {attribute(platform::ax_attribute::value),
                                             attribute(platform::ax_attribute::description)};
    for (const QString& name : textAttributes) {
        if (const auto text = axStringAttribute(element, name)) {
            if (auto word = words.find(*text, longestText))
                return word;
        }
    }
    // Tested after the texts, so an element at depth 20 is still read but its children are not.
    if (depth >= scanDepthLimit)
        return std::nullopt;
    static const QString children = attribute(platform::ax_attribute::children);
    const auto elements = axElementsAttribute(element, children);
    if (!elements)
        return std::nullopt;
    for (const platform::AXElement& child : *elements) {
        if (auto word = scanElement(child, depth + 1, words, budget, longestText))
            return word;
    }
    return std::nullopt;
}

} // namespace

// The temporary Matcher lives until the whole recursive call has returned, so passing it down by
// reference is valid.
std::optional<QString> scanForRiskyWord(const platform::AXElement& element, int depth, const QSet<QString>& words,
                                        int& budget, qsizetype longestText)
{
    // One index of the words for the whole walk: a page has thousands of texts and the lists hundreds of words.
    return scanElement(element, depth, RiskyWords::Matcher(words), budget, longestText);
}
