/*
 * Backs the setup screen with a local copy of the guarded list, from which the rows for
 * applications, websites and suggestions are computed on each read. A change passes mayChange,
 * goes to the guarded items through the access functions, and is then read back by reloadGuarded,
 * which signals only a real difference. Policy notifications end in the same reload, so the screen
 * shows what the store holds and not what was asked for. On a family child's Mac the role and the
 * parent unlock are checked again for each change.
 */
#include "mindful-pause/MindfulPauseSetupModel.h"

#include "account/DeviceRoleState.h"
#include "blocking/AppIconImage.h"
#include "blocking/HostNormalization.h"
#include "ui-kit/Localization.h"
#include "watchers/WebMindfulPause.h"

#include <QUrl>
#include <QVariantMap>

#include <algorithm>

namespace {

constexpr const char* policyChangedNotification = "veskBlockingPolicyChanged";
// Shown when a family child's change cannot be carried to the parent's list.
constexpr const char* parentUnreachableText = "Couldn't reach Vesk ID. Try again.";

// Gives the stored form of a website, so "reddit.com" becomes "web:reddit.com". Adding and
// removing both build their key here, and guardedDomains strips the same prefix.
QString websiteKey(const QString& host)
{
    return QLatin1String(GuardedItemsStore::webPrefix) + host;
}

} // namespace

// suggestionRows and toggleSuggestion compare these domains as exact text with the stored ones, so
// each must be written in the form addWebsite stores.
const QList<MindfulPauseSetupModel::Suggestion>& MindfulPauseSetupModel::websiteSuggestions()
{
    static const QList<Suggestion> suggestions{
        {QStringLiteral("Instagram"), QStringLiteral("instagram.com")},
        {QStringLiteral("X"), QStringLiteral("x.com")},
        {QStringLiteral("YouTube"), QStringLiteral("youtube.com")},
        {QStringLiteral("TikTok"), QStringLiteral("tiktok.com")},
        {QStringLiteral("Reddit"), QStringLiteral("reddit.com")},
        {QStringLiteral("Facebook"), QStringLiteral("facebook.com")},
    };
    return suggestions;
}

MindfulPauseSetupModel::MindfulPauseSetupModel(GuardedItemsAccess guardedItems, InstalledApps& installedApps,
                                               QSet<QString> hiddenBundleIDs, DeviceRoleState* roles,
                                               platform::NotificationCenter& defaultCenter, QObject* parent)
    : QObject(parent)
    , m_items(std::move(guardedItems))
    , m_installedApps(installedApps)
    , m_hidden(std::move(hiddenBundleIDs))
    , m_roles(roles)
{
    // An access without an `items` function counts as an empty list.
    m_guarded = m_items.items ? m_items.items() : QStringList{};
    // An application installed or a program started while the screen is open joins the list.
    connect(&m_installedApps, &InstalledApps::listChanged, this, &MindfulPauseSetupModel::appsChanged);
    // Changes made elsewhere (a new parent policy on a child's Mac) reach an open screen; the reload runs
    // on the GUI thread's next turn whatever thread posted.
    m_policyObserver = defaultCenter.addObserver(QString::fromLatin1(policyChangedNotification),
                                                 [this](const platform::Notification&) {
                                                     // The queued call is addressed to this model, so Qt
                                                     // discards it if the model is destroyed before the
                                                     // call is delivered.
                                                     QMetaObject::invokeMethod(this, &MindfulPauseSetupModel::reloadGuarded,
                                                                               Qt::QueuedConnection);
                                                 });
    // The signal comes for both the start and the end of an unlock, hence the test of the present
    // state. Without `roles` no unlock is ever seen, so a family child's changes are refused.
    if (m_roles) {
        connect(m_roles, &DeviceRoleState::isParentUnlockedChanged, this, [this] {
            if (!m_roles->isParentUnlocked() && isFamilyChild())
                emit closeRequested();
        });
    }
}

void MindfulPauseSetupModel::setPane(const QString& pane)
{
    // Any text other than "sites" selects the applications, a misspelt name too.
    const Pane next = pane == QLatin1String("sites") ? Pane::sites : Pane::apps;
    if (next == Pane::sites && isFamilyChild())
        return; // the websites pane cannot be reached on a family child's Mac
    if (next == m_pane)
        return;
    m_pane = next;
    emit paneChanged();
}

void MindfulPauseSetupModel::setQuery(const QString& query)
{
    if (query == m_query)
        return;
    // The query filters appRows, so the application list is announced as changed along with the
    // text.
    m_query = query;
    emit queryChanged();
    emit appsChanged();
}

void MindfulPauseSetupModel::setNewDomain(const QString& text)
{
    if (text == m_newDomain)
        return;
    m_newDomain = text;
    emit newDomainChanged();
}

bool MindfulPauseSetupModel::showsPanePicker() const
{
    return !isFamilyChild();
}

QList<MacInstalledApp> MindfulPauseSetupModel::filteredApps() const
{
    // Keeps the order of the installed list; nothing is sorted here.
    QList<MacInstalledApp> result;
    for (const MacInstalledApp& app : m_installedApps.all()) {
        if (m_hidden.contains(app.bundleID))
            continue;
        if (!m_query.isEmpty() && !app.name.contains(m_query, Qt::CaseInsensitive))
            continue;
        result << app;
    }
    return result;
}

QStringList MindfulPauseSetupModel::guardedDomains() const
{
    QStringList domains;
    const QLatin1String prefix(GuardedItemsStore::webPrefix);
    for (const QString& key : m_guarded) {
        // "web:reddit.com" gives "reddit.com"; "web:localhost" is passed over for want of a dot,
        // and a plain bundle identifier for want of the prefix.
        if (!key.startsWith(prefix))
            continue;
        const QString domain = key.mid(prefix.size());
        if (domain.contains(QLatin1Char('.')))
            domains << domain;
    }
    return domains;
}

QVariantList MindfulPauseSetupModel::appRows() const
{
    QVariantList rows;
    for (const MacInstalledApp& app : filteredApps()) {
        const std::optional<InstalledApps::Info> info = m_installedApps.info(app.bundleID);
        const QUrl icon = appicon::url(info ? info->icon : std::nullopt);
        rows << QVariantMap{{QStringLiteral("bundleID"), app.bundleID},
                            {QStringLiteral("name"), app.name},
                            {QStringLiteral("iconUrl"), icon},
                            {QStringLiteral("guarded"), m_guarded.contains(app.bundleID)}};
    }
    // A guarded application the scan does not know (installed elsewhere, or gone) stays listed, after
    // the installed ones and in stored order, so that it can be taken off: by the name it is known
    // under, else its key.
    const QHash<QString, MacInstalledApp>& scanned = m_installedApps.byID();
    // Guards against a key stored twice, which would otherwise give two rows with the same
    // identifier.
    QSet<QString> listed;
    for (const QString& key : m_guarded) {
        // Keys known to the scan belong to the loop above, even when the query left them out
        // there; without that test a filtered application would come back as unknown.
        if (key.isEmpty() || key.startsWith(QLatin1String(GuardedItemsStore::webPrefix)) || scanned.contains(key)
            || m_hidden.contains(key) || listed.contains(key))
            continue;
        const PausedApp item{key};
        const QString name = item.displayName(m_installedApps);
        // The query is matched against the name the row will show, so the name is resolved first.
        if (!m_query.isEmpty() && !name.contains(m_query, Qt::CaseInsensitive))
            continue;
        listed.insert(key);
        const std::optional<QString> icon = item.iconPath(m_installedApps);
        rows << QVariantMap{{QStringLiteral("bundleID"), key},
                            {QStringLiteral("name"), name},
                            {QStringLiteral("iconUrl"), appicon::url(icon)},
                            {QStringLiteral("guarded"), true}};
    }
    return rows;
}

QVariantList MindfulPauseSetupModel::suggestionRows() const
{
    // Read once before the loop, because each call walks the whole guarded list.
    const QStringList domains = guardedDomains();
    QVariantList rows;
    for (const Suggestion& suggestion : websiteSuggestions()) {
        rows << QVariantMap{{QStringLiteral("name"), suggestion.name},
                            {QStringLiteral("domain"), suggestion.domain},
                            {QStringLiteral("guarded"), domains.contains(suggestion.domain)}};
    }
    return rows;
}

// The direction is decided from the screen's own copy, then the list is read back from the store.
// True means that the change was allowed and handed on; what came of it shows in `guarded`.
bool MindfulPauseSetupModel::toggleApp(const QString& bundleID)
{
    if (!mayChange(false))
        return false;
    if (m_guarded.contains(bundleID))
        m_items.remove(bundleID);
    else
        m_items.add(bundleID);
    reloadGuarded();
    return true;
}

bool MindfulPauseSetupModel::addWebsite(const QString& text)
{
    // The text is checked before the rights, so a malformed address is turned down without
    // touching the notice. For instance, a host of "localhost" stops here because it has no dot.
    const QString host = normalizeHost(text);
    const bool hasBlank = std::any_of(host.cbegin(), host.cend(), [](QChar c) { return c.isSpace(); });
    if (!host.contains(QLatin1Char('.')) || hasBlank)
        return false;
    if (!mayChange(true))
        return false;
    m_items.add(websiteKey(host));
    // Adding a suggestion also comes through here. If the field holds a half-typed "exam" while
    // "x.com" is added, the texts differ and the typing is kept.
    if (m_newDomain == text)
        setNewDomain(QString());
    reloadGuarded();
    return true;
}

bool MindfulPauseSetupModel::removeWebsite(const QString& domain)
{
    if (!mayChange(true))
        return false;
    // Normalised just as in addWebsite, so that both arrive at the same key. No dot is demanded
    // for a removal.
    m_items.remove(websiteKey(normalizeHost(domain)));
    reloadGuarded();
    return true;
}

bool MindfulPauseSetupModel::toggleSuggestion(const QString& domain)
{
    return guardedDomains().contains(domain) ? removeWebsite(domain) : addWebsite(domain);
}

void MindfulPauseSetupModel::reloadGuarded()
{
    const QStringList next = m_items.items ? m_items.items() : QStringList{};
    // A change made here may be followed by a policy notification; the second reload then finds an
    // equal list and signals nothing.
    if (next == m_guarded)
        return;
    m_guarded = next;
    emit guardedChanged();
    // Each application row carries a `guarded` flag, so the rows change with the list. The new
    // list is in place before either signal, since listeners read it at once.
    emit appsChanged();
}

// Asked anew at each call; an access without this function counts as not a family child.
bool MindfulPauseSetupModel::isFamilyChild() const
{
    return m_items.isFamilyChild && m_items.isFamilyChild();
}

bool MindfulPauseSetupModel::isParentUnlocked() const
{
    return m_roles && m_roles->isParentUnlocked();
}

bool MindfulPauseSetupModel::mayChange(bool website)
{
    // This refusal leaves the notice as it stands; only an unreachable parent list sets a text.
    if (isFamilyChild()) {
        // The parent's list holds applications only, and a child changes it only under a parent unlock.
        if (website || !isParentUnlocked())
            return false;
        // A missing function counts as unreachable. The function MindfulPauseServices supplies
        // tells whether the child-side sync was installed, not whether the network answers.
        if (!m_items.canReachParent || !m_items.canReachParent()) {
            setNotice(appLocalized(QString::fromLatin1(parentUnreachableText)));
            return false;
        }
    }
    // Clears the text of an earlier refusal as soon as a change is allowed.
    setNotice(QString());
    return true;
}

void MindfulPauseSetupModel::setNotice(const QString& text)
{
    if (text == m_notice)
        return;
    m_notice = text;
    emit noticeChanged();
}
