// Reading the page a browser shows: its accessibility tree is all the watcher knows of it.
#include "watchers/BrowserWatcher.h"

#include "blocking/BlockingServices.h"
#include "platform/AtSpiAccessibility.h"
#include "platform/Platform.h"
#include "watchers/AXHelpers.h"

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
void BrowserWatcher::readPage(const AXElement& element, int depth, Page& page, const QSet<QString>& roles)
{
    if (const std::optional<QString> role = axStringAttribute(element, roleAttribute)) {
        // A background tab's page is in the tree too; only the page on screen is the tab in front.
        if (*role == webAreaRole && axBoolAttribute(element, showingAttribute) == false)
            return;
        if (*role == webAreaRole && !page.url) {
            const std::optional<QUrl> url = axURLAttribute(element, urlAttribute);
            // The browser's developer tools are a web area too; they say nothing of the page.
            if (url && url->scheme().toLower() == QLatin1String("devtools"))
                return;
            page.url = url;
            if (url)
                page.webArea = element;
        } else if (roles.contains(*role) && !page.addressBar) {
            const bool firstField = !page.hasField;
            if (firstField) {
                const std::optional<QString> value = axStringAttribute(element, valueAttribute);
                page.fieldEmpty = value && value->isEmpty();
            }
            page.hasField = true;
            if (const std::optional<QString> value = axStringAttribute(element, valueAttribute)) {
                if (const std::optional<QUrl> address = urlFromAddressText(*value)) {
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
    if (depth >= maxReadDepth || (page.url && page.addressBar))
        return;
    const QList<AXElement> children = axElementsAttribute(element, childrenAttribute).value_or(QList<AXElement>{});
    for (const AXElement& child : children)
        readPage(child, depth + 1, page, roles);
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
    // Taken before reading: a change announced while the tree is read makes the next read a full one.
    const std::optional<quint64> changes = structureChangesOf(window);
    if (changes && memo.window == window && memo.structureChanges == *changes && memo.field && memo.webArea) {
        if (std::optional<Page> page = recheckedPage(memo, roles))
            return *page;
    }
    Page page;
    readPage(window, 0, page, roles);
    memo = PageMemo{};
    // Only a read whose answer the two elements alone give again is remembered.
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
