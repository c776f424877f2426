/*
 * Offers apps or websites to pick from and keeps the picks in m_offer.chosen. The list is built
 * anew on each call of entries() from the offer and the picks, so a change only has to send
 * entriesChanged. The query has two roles: it filters the apps by name, while for websites it is
 * the typed address that addSite checks and adds.
 */
#include "managed/ManagedPickerModel.h"

#include "account/AppIcons.h"
#include "blocking/HostNormalization.h"
#include "block-editor/EditorControls.h"
#include "ui-kit/Localization.h"

#include <QCollator>
#include <QVariantMap>

#include <algorithm>

ManagedPickerModel::ManagedPickerModel(Offer offer, AppIcons* icons, QObject* parent)
    : QObject(parent)
    , m_offer(std::move(offer))
    , m_icons(icons)
    , m_domainField(new DomainFieldState(&ManagedPickerModel::typedHost, this))
{
    // App names can come from the icon source, so a change there may alter titles, filtering and
    // order.
    if (m_icons)
        connect(m_icons->changes(), &AppIconsNotifier::changed, this, &ManagedPickerModel::entriesChanged);
}

QString ManagedPickerModel::title() const
{
    return appLocalized(isWebsites() ? QStringLiteral("Choose websites") : QStringLiteral("Choose apps"));
}

void ManagedPickerModel::setQuery(const QString& query)
{
    if (query == m_query)
        return;
    m_query = query;
    emit queryChanged();
    // The website list is not filtered by the query, so typing an address leaves it alone.
    if (!isWebsites())
        emit entriesChanged();
}

// The offer's own name comes first, then the icon source's, and without an icon source the
// identifier itself. The search stops at the first app with this identifier, even if it has no
// name.
QString ManagedPickerModel::appName(const QString& bundleId) const
{
    for (const ManagedDevice::App& app : m_offer.apps) {
        if (app.id == bundleId) {
            if (app.name)
                return *app.name;
            break;
        }
    }
    return m_icons ? m_icons->name(bundleId) : bundleId;
}

bool ManagedPickerModel::matchesQuery(const QString& bundleId) const
{
    return m_query.isEmpty() || appName(bundleId).contains(m_query, Qt::CaseInsensitive);
}

QStringList ManagedPickerModel::entries() const
{
    QStringList listed;
    // Keeps the first occurrence, so an item both offered and chosen is listed once.
    const auto add = [&listed](const QString& item) {
        if (!listed.contains(item))
            listed << item;
    };
    if (isWebsites()) {
        for (const QString& site : m_offer.sites)
            add(site);
        for (const QString& item : m_offer.chosen)
            add(item);
        std::sort(listed.begin(), listed.end());
        return listed;
    }
    for (const ManagedDevice::App& app : m_offer.apps)
        add(app.id);
    // Picks missing from the offer are listed too; otherwise they could not be unpicked.
    for (const QString& item : m_offer.chosen)
        add(item);
    // The filter applies to chosen apps as well; one that does not match is hidden but stays
    // chosen.
    listed.removeIf([this](const QString& id) { return !matchesQuery(id); });
    QCollator collator(EditorControls::displayLocale());
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Equal names keep their earlier order, offered apps before added picks, so rows do not swap
    // places between calls.
    std::stable_sort(listed.begin(), listed.end(), [&](const QString& a, const QString& b) {
        return collator.compare(appName(a), appName(b)) < 0;
    });
    return listed;
}

QVariantList ManagedPickerModel::entryRows() const
{
    QVariantList rows;
    for (const QString& item : entries()) {
        rows << QVariantMap{{QStringLiteral("item"), item},
                            {QStringLiteral("title"), isWebsites() ? item : appName(item)},
                            {QStringLiteral("chosen"), m_offer.chosen.contains(item)}};
    }
    return rows;
}

void ManagedPickerModel::toggle(const QString& item)
{
    // removeOne returns false when the item was not chosen, and then it is added.
    if (!m_offer.chosen.removeOne(item))
        m_offer.chosen << item;
    emit chosenChanged();
    // The rows carry the chosen flag, and a pick that was not in the offer leaves the list when it
    // is unpicked.
    emit entriesChanged();
}

// Gives the normalized host, or nothing if it has no dot or contains white space. The domain field
// and addSite share this rule.
std::optional<QString> ManagedPickerModel::typedHost(const QString& text)
{
    const QString host = normalizeHost(text);
    if (!host.contains(QLatin1Char('.')))
        return std::nullopt;
    for (const QChar c : host) {
        if (c.isSpace())
            return std::nullopt;
    }
    return host;
}

// Stricter than typedHost: only lower-case ASCII letters, digits and hyphens, in labels of 1 to 63
// characters. "a..b" fails on its empty middle label, and "Example.com" on its capital.
bool ManagedPickerModel::isPhoneDomain(const QString& host)
{
    constexpr qsizetype maximumName = 253;
    constexpr qsizetype maximumLabel = 63;
    if (host.size() > maximumName)
        return false;
    // Two dots in a row, or one at the start, leave an empty label.
    for (const QStringView label : QStringView(host).split(QLatin1Char('.'))) {
        if (label.isEmpty() || label.size() > maximumLabel)
            return false;
        for (const QChar c : label) {
            const char16_t u = c.unicode();
            if (!((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-'))
                return false;
        }
    }
    return true;
}

bool ManagedPickerModel::addSite()
{
    const std::optional<QString> domain = typedHost(m_query);
    // A refused address stays in the query, so it can be corrected.
    if (!domain || !isPhoneDomain(*domain) || m_offer.taken.contains(*domain)) {
        setInvalid(true);
        return false;
    }
    m_query.clear();
    emit queryChanged();
    // An address already chosen counts as success: the query is cleared, but the picks do not
    // change and send no signal.
    if (!m_offer.chosen.contains(*domain)) {
        m_offer.chosen << *domain;
        emit chosenChanged();
        emit entriesChanged();
    }
    return true;
}

void ManagedPickerModel::clearInvalid()
{
    setInvalid(false);
}

void ManagedPickerModel::setInvalid(bool invalid)
{
    if (invalid == m_invalid)
        return;
    m_invalid = invalid;
    emit invalidChanged();
}
