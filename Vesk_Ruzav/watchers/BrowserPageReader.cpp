// Reading the page a browser shows: its accessibility tree is all the watcher knows of it.
#include "watchers/BrowserWatcher.h"

#include "blocking/BlockingServices.h"
#include "platform/AtSpiAccessibility.h"
#include "platform/Platform.h"
#include "watchers/AXHelpers.h"

#include <QElapsedTimer>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

using platform::AXElement;

namespace {

const QString roleAttribute = QString::fromLatin1(platform::ax_attribute::role);
const QString valueAttribute = QString::fromLatin1(platform::ax_attribute::value);
const QString urlAttribute = QString::fromLatin1(platform::ax_attribute::url);
const QString focusedAttribute = QString::fromLatin1(platform::ax_attribute::focused);
const QString childrenAttribute = QString::fromLatin1(platform::ax_attribute::children);
const QString showingAttribute = QString::fromLatin1(platform::ax_attribute::showing);
const QString webAreaRole = QStringLiteral("AXWebArea");
const QString textFieldRole = QStringLiteral("AXTextField");
const QString comboBoxRole = QStringLiteral("AXComboBox");

} // namespace

const QSet<QString>& BrowserWatcher::geckoBrowsers()
{
    static const QSet<QString> browsers{QStringLiteral("org.mozilla.firefox"), QStringLiteral("app.zen-browser.zen"),
                                        QStringLiteral("firefox-esr"), QStringLiteral("firefox")};
    return browsers;
}

const QSet<QString>& BrowserWatcher::keyboardSteeredBrowsers()
{
    // Their address fields take no text written over the accessibility bus (Firefox answers such a
    // write and changes nothing): the address is typed instead.
    static const QSet<QString> browsers{QStringLiteral("firefox-esr"), QStringLiteral("firefox"),
                                        QStringLiteral("chromium")};
    return browsers;
}

const QStringList& BrowserWatcher::addressTextSchemes()
{
    static const QStringList schemes{
        QStringLiteral("file://"),          QStringLiteral("data:"),       QStringLiteral("blob:"),
        QStringLiteral("view-source:"),     QStringLiteral("filesystem:"), QStringLiteral("about:"),
        QStringLiteral("chrome-distiller:"), QStringLiteral("jar:"),       QStringLiteral("moz-extension:"),
        QStringLiteral("chrome-extension:"), QStringLiteral("safari-web-extension:"),
    };
    return schemes;
}

bool BrowserWatcher::isGeckoBrowser(const QString& bundleID) const
{
    return geckoBrowsers().contains(bundleID) || m_services.installedApps.isXULBrowserApp(bundleID);
}

bool BrowserWatcher::buildsTreeWhenAsked(const QString& bundleID) const
{
    // Chromium here lists its windows without their contents until an assistive tool has asked it for
    // attributes (the desktop's accessibility being on is not enough).
    return isGeckoBrowser(bundleID) || bundleID == QLatin1String("chromium");
}

QSet<QString> BrowserWatcher::addressRoles(const QString& bundleID) const
{
    if (isGeckoBrowser(bundleID))
        return {textFieldRole, comboBoxRole};
    return {textFieldRole};
}

// Firefox ESR on the Linux desktop, as its accessibility tree reaches this reader through AT-SPI2
// (platform::AtSpiAccessibility maps the AT-SPI roles and interfaces to the attributes read here):
// - its registry entry is the application "Firefox" of the browser's main process; each window is a
//   "frame" (AXWindow) titled "<page title> — Mozilla Firefox", with the state "active" while in front;
//   the frame itself also answers the Document interface, with the address of the browser's own chrome
//   ("chrome://browser/content/browser.xhtml") as its DocURL;
// - the address field is a "combo box" (AXComboBox) with the object attribute id "urlbar-input"
//   (AXIdentifier) and a localised name ("Search or enter address", "Search with Google or enter
//   address"); its text (AXValue) is the address ("http://127.0.0.1:8765/page.html", scheme included for
//   http); it has the state "focused" (AXFocused) while the user is in it. Path: frame > tool bar
//   "Navigation" (id "nav-bar") > panel (id "urlbar") > section > combo box, depth 4;
// - every tab's page is a "document web" (AXWebArea) whose Document attribute DocURL is the page's address
//   (AXURL): frame > panel (id "tabbrowser-tabpanels") > scroll pane > internal frame > document web,
//   depth 4, the panels in tab order. Background tabs' documents (a preloaded "about:newtab" too) are in
//   the tree as well: only the selected tab's document has the state "showing", so the first web area met
//   is not always the page in front;
// - writes to the address field over the accessibility bus (EditableText SetTextContents, InsertText)
//   answer true and change nothing, and the field offers no action to confirm it; taking the focus
//   (Component GrabFocus) works. Steering a tab there needs the keyboard (focus, typed text, Return);
//   Control-L moves to the address field in the browser's own time: keys typed at once still reach the
//   page (where "/" opens the quick find, which keeps the rest), keys typed 100 ms later reach the field;
// - a Firefox started while the desktop's accessibility was off builds and registers its tree as soon
//   as it is switched on, with no restart.
// Its private windows are titled "<page title> — Mozilla Firefox Private Browsing".
//
// Chromium (desktop entry "chromium"; Debian 12's 156): while the desktop's accessibility is on it lists
// its windows, each with one null child, until a client asks an element for its attributes
// (Accessible GetAttributes, as screen readers do at start; the wake asks the application) or its
// relations; then it builds the whole tree, the pages' too, also long after its start:
// - the application "Chromium"; each window a "frame" titled "<page title> - Chromium" ("… - Chromium
//   (Incognito)" for a private one), "active" while in front; a few empty frames whose only child is a
//   document web without an address are listed after the real windows;
// - the address field is an "entry" (AXTextField) named "Address and search bar" (its id "view_…" is
//   not stable) inside a "tool bar"; its text is the address without "http://" or "https://"
//   ("127.0.0.1:8767/page.html");
// - only the selected tab's page is in the tree: a "document web" whose Document attribute "URI" is the
//   address, with the state "showing"; background tabs' pages are not listed.
// The reader takes both shapes as the simulated ones: the first field of an address role with an
// address for its text, and the first web area on screen.
//
// A full read is bounded like a walk of the platform's accessibility: a depth, a number of elements and
// a time budget (on a steady timer). It never goes below a web area: a page's own tree (thousands of
// elements, or a page that never stops changing or whose frames do not answer) holds neither the
// address field nor another page, and the web area's own address is read before anything below it, so
// no page can hide its address behind its size. The guards that look at a page's text walk it on their
// own, with their own bounds.
//
// A read cut short by its bounds keeps what it found, all of it read from the elements as they are now:
// an address found is judged as any other. One that found no address falls back on the field and page
// the window's last whole read found, when both still read as they did (that page still on screen);
// failing that the page is unreadable (read again on the next tick, and covered in allow-only mode while
// the browser never showed a page; the field counts as met only when it was). A read cut short is never
// remembered as a place to trust.
namespace {

enum class ReadStep { descend, skipChildren, stop };

// What one element adds to the page, and whether the read goes below it.
ReadStep readElement(const AXElement& element, BrowserWatcher::Page& page, const QSet<QString>& roles)
{
    if (const std::optional<QString> role = axStringAttribute(element, roleAttribute)) {
        if (*role == webAreaRole) {
            // A background tab's page is in the tree too; only the page on screen is the tab in front.
            if (axBoolAttribute(element, showingAttribute) == false)
                return ReadStep::skipChildren;
            if (!page.url) {
                const std::optional<QUrl> url = axURLAttribute(element, urlAttribute);
                // The browser's developer tools are a web area too; they say nothing of the page.
                if (url && url->scheme().toLower() == QLatin1String("devtools"))
                    return ReadStep::skipChildren;
                page.url = url;
                if (url)
                    page.webArea = element;
            }
            return page.url && page.addressBar ? ReadStep::stop : ReadStep::skipChildren;
        }
        if (roles.contains(*role) && !page.addressBar) {
            const bool firstField = !page.hasField;
            if (firstField) {
                const std::optional<QString> value = axStringAttribute(element, valueAttribute);
                page.fieldEmpty = value && value->isEmpty();
            }
            page.hasField = true;
            if (const std::optional<QString> value = axStringAttribute(element, valueAttribute)) {
                if (const std::optional<QUrl> address = BrowserWatcher::urlFromAddressText(*value)) {
                    page.addressBar = element;
                    page.addressBarFirst = firstField;
                    // While the user types into the field its text is not where the tab is; a file
                    // path is always taken, as the browser shows it only once it is loaded.
                    const bool typing = axBoolAttribute(element, focusedAttribute).value_or(false)
                        && !value->startsWith(QLatin1String("file://")) && !value->startsWith(QLatin1Char('/'));
                    if (!typing)
                        page.typed = address;
                }
            }
        }
    }
    return page.url && page.addressBar ? ReadStep::stop : ReadStep::descend;
}

// The same bounded depth-first walk over any accessibility (the simulated one): the children in their
// order, `root` at depth 0.
BrowserWatcher::ReadOutcome walkWindow(const AXElement& root, const BrowserWatcher::ReadLimits& limits,
                                       const std::function<ReadStep(const AXElement&)>& visit)
{
    BrowserWatcher::ReadOutcome outcome;
    QElapsedTimer timer;
    timer.start();
    std::vector<std::pair<AXElement, int>> stack{{root, 0}};
    while (!stack.empty()) {
        if (outcome.visited >= limits.maxNodes || timer.elapsed() >= limits.budget.count()) {
            outcome.complete = false;
            break;
        }
        const auto [element, depth] = stack.back();
        stack.pop_back();
        ++outcome.visited;
        const ReadStep step = visit(element);
        if (step == ReadStep::stop)
            break;
        if (step == ReadStep::skipChildren)
            continue;
        if (depth >= limits.maxDepth) {
            outcome.complete = false;
            continue;
        }
        const std::optional<QList<AXElement>> children = axElementsAttribute(element, childrenAttribute);
        if (!children)
            continue;
        for (auto it = children->crbegin(); it != children->crend(); ++it)
            stack.emplace_back(*it, depth + 1);
    }
    return outcome;
}

} // namespace

BrowserWatcher::ReadOutcome BrowserWatcher::readPage(const AXElement& window, Page& page, const QSet<QString>& roles,
                                                     const ReadLimits& limits)
{
    const auto visit = [&](const AXElement& element) { return readElement(element, page, roles); };
    // Over AT-SPI the platform's walk bounds each of its own calls by what is left of the budget.
    if (const auto* atSpi = dynamic_cast<const platform::AtSpiAccessibility*>(window.accessibility())) {
        const platform::AtSpiAccessibility::WalkLimits walkLimits{limits.maxDepth, limits.maxNodes, limits.budget};
        const platform::AtSpiAccessibility::WalkResult walked =
            atSpi->walk(window, walkLimits, [&](const AXElement& element, int) {
                switch (visit(element)) {
                case ReadStep::stop: return platform::AtSpiAccessibility::WalkStep::stop;
                case ReadStep::skipChildren: return platform::AtSpiAccessibility::WalkStep::skipChildren;
                case ReadStep::descend: break;
                }
                return platform::AtSpiAccessibility::WalkStep::descend;
            });
        return ReadOutcome{walked.visited, walked.complete};
    }
    return walkWindow(window, limits, visit);
}

void BrowserWatcher::readPage(const AXElement& element, int depth, Page& page, const QSet<QString>& roles)
{
    ReadLimits limits;
    limits.maxDepth = std::max(0, maxReadDepth - depth);
    readPage(element, page, roles, limits);
}

std::optional<QUrl> BrowserWatcher::urlFromAddressText(const QString& text)
{
    if (text.startsWith(QLatin1Char('/')))
        return urlFromAddressText(QStringLiteral("file://") + text);

    const QString lower = text.toLower();
    for (const QString& scheme : addressTextSchemes()) {
        if (lower.startsWith(scheme)) {
            QString escaped = text;
            escaped.replace(QLatin1Char(' '), QStringLiteral("%20"));
            const QUrl url(escaped, QUrl::StrictMode);
            if (!url.isValid() || url.isEmpty())
                return std::nullopt;
            return url;
        }
    }
    if (text.contains(QLatin1Char(' ')))
        return std::nullopt;
    const QString candidate = text.contains(QLatin1String("://")) ? text : QStringLiteral("https://") + text;
    const QUrl url(candidate, QUrl::StrictMode);
    if (!url.isValid() || !url.host().contains(QLatin1Char('.')))
        return std::nullopt;
    return url;
}

namespace {

std::optional<quint64> structureChangesOf(const AXElement& element)
{
    const auto* atSpi = dynamic_cast<const platform::AtSpiAccessibility*>(element.accessibility());
    return atSpi ? atSpi->structureChanges(element) : std::nullopt;
}

// The page as the remembered field and web area show it now, when both still read as the full read
// found them: the web area on screen with an address that is not the developer tools', the field of an
// address role holding an address.
std::optional<BrowserWatcher::Page> recheckedPage(const BrowserWatcher::PageMemo& memo, const QSet<QString>& roles)
{
    const AXElement& webArea = *memo.webArea;
    const AXElement& field = *memo.field;
    if (axStringAttribute(webArea, roleAttribute) != webAreaRole || axBoolAttribute(webArea, showingAttribute) != true)
        return std::nullopt;
    const std::optional<QUrl> url = axURLAttribute(webArea, urlAttribute);
    if (!url || url->scheme().toLower() == QLatin1String("devtools"))
        return std::nullopt;
    const std::optional<QString> role = axStringAttribute(field, roleAttribute);
    if (!role || !roles.contains(*role))
        return std::nullopt;
    const std::optional<QString> value = axStringAttribute(field, valueAttribute);
    const std::optional<QUrl> address = value ? BrowserWatcher::urlFromAddressText(*value) : std::nullopt;
    if (!address)
        return std::nullopt;
    BrowserWatcher::Page page;
    page.url = url;
    page.webArea = webArea;
    page.addressBar = field;
    page.addressBarFirst = true;
    page.hasField = true;
    page.fieldEmpty = false; // it holds an address
    const bool typing = axBoolAttribute(field, focusedAttribute).value_or(false)
        && !value->startsWith(QLatin1String("file://")) && !value->startsWith(QLatin1Char('/'));
    if (!typing)
        page.typed = address;
    return page;
}

} // namespace

BrowserWatcher::Page BrowserWatcher::readWindow(const AXElement& window, const QSet<QString>& roles, PageMemo& memo)
{
    return readWindow(window, roles, memo, ReadLimits{});
}

BrowserWatcher::Page BrowserWatcher::readWindow(const AXElement& window, const QSet<QString>& roles, PageMemo& memo,
                                                const ReadLimits& limits)
{
    // Taken before reading: a change announced while the tree is read makes the next read a full one.
    const std::optional<quint64> changes = structureChangesOf(window);
    if (changes && memo.window == window && memo.structureChanges == *changes && memo.field && memo.webArea) {
        if (std::optional<Page> page = recheckedPage(memo, roles))
            return *page;
    }
    Page page;
    const ReadOutcome outcome = readPage(window, page, roles, limits);
    if (!outcome.complete && !page.url && !page.typed && memo.window == window && memo.field && memo.webArea) {
        // Cut short before it found an address: the field and page the last whole read found are
        // still the page in front when they read as they did (the page still on screen). The memo
        // keeps its old count, so the next read is a whole one again.
        if (std::optional<Page> remembered = recheckedPage(memo, roles))
            return *remembered;
    }
    memo = PageMemo{};
    // Only a read whose answer the two elements alone give again is remembered (a read that found
    // both was not cut short: it stops there).
    if (changes && page.webArea && page.addressBar && page.addressBarFirst)
        memo = PageMemo{window, page.addressBar, page.webArea, *changes};
    return page;
}

BrowserWatcher::Page BrowserWatcher::readFrontPage(qint64 processIdentifier, const QString& bundleID) const
{
    const std::optional<AXElement> window = focusedWindow(processIdentifier);
    if (!window) {
        m_pageMemos.remove(processIdentifier);
        return Page{};
    }
    if (m_pageMemos.size() > maxSteeredTabs && !m_pageMemos.contains(processIdentifier))
        m_pageMemos.clear();
    return readWindow(*window, addressRoles(bundleID), m_pageMemos[processIdentifier]);
}

void BrowserWatcher::wakeGeckoIfNeeded(const platform::RunningApplication& app, const QString& bundleID)
{
    if (!buildsTreeWhenAsked(bundleID) || m_wokenGecko.contains(app.processIdentifier))
        return;
    // Gecko (and Chromium here) builds its accessibility tree only for a client that asks for it.
    wakeAccessibility(m_platform.accessibility(), app.processIdentifier);
}
