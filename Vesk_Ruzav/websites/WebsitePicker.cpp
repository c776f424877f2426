/*
 * Holds the editing state behind two website pickers and the rules for changing a block list's
 * website targets. WebsitePickerModel decodes a block list into a draft, changes the draft through
 * WebsiteTargets and merges it back into the original JSON when the result is asked for. Checked
 * sites are not stored as such: a chosen category is stored whole, and its unchecked sites are
 * listed as exemptions. Edits of the draft end in changed(), which refreshes the count before it
 * notifies. SitePickerModel does the same job for a plain list of domains.
 */
#include "websites/WebsitePicker.h"

#include "websites/DomainEntry.h"

#include <QHash>
#include <QJsonArray>
#include <QSet>

namespace {

// Reads leniently: a missing key or a value that is not an array gives an empty list, and an entry
// that does not decode is skipped without failing the others.
template <typename T>
QList<T> decodedArray(const QJsonObject& object, const char* key)
{
    QList<T> list;
    for (const QJsonValue& value : object.value(QLatin1String(key)).toArray()) {
        if (std::optional<T> decoded = T::fromJson(value))
            list << *decoded;
    }
    return list;
}

template <typename T>
QJsonArray encodedArray(const QList<T>& list)
{
    QJsonArray array;
    for (const T& entry : list)
        array.append(entry.toJson());
    return array;
}

// The text form of ids handed to QML. Ids that come back are parsed into QUuid before they are
// compared, so letter case does not matter there.
QString uuidText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

WebsiteTargets WebsiteTargets::fromBlockListJson(const QJsonObject& blockList)
{
    WebsiteTargets targets;
    targets.sites = decodedArray<WebsiteItem>(blockList, "sites");
    targets.webCategories = decodedArray<WebsiteCategory>(blockList, "webCategories");
    targets.exemptSites = decodedArray<WebsiteItem>(blockList, "exemptSites");
    targets.allowOnly = blockList.value(QLatin1String("allowOnly")).toBool(false);
    targets.allowedSites = decodedArray<WebsiteItem>(blockList, "allowedSites");
    return targets;
}

// Works on its own copy of the object and replaces just these five keys; every other key of the
// block list passes through unchanged.
QJsonObject WebsiteTargets::mergedInto(QJsonObject blockList) const
{
    blockList.insert(QStringLiteral("sites"), encodedArray(sites));
    blockList.insert(QStringLiteral("webCategories"), encodedArray(webCategories));
    blockList.insert(QStringLiteral("exemptSites"), encodedArray(exemptSites));
    blockList.insert(QStringLiteral("allowOnly"), allowOnly);
    blockList.insert(QStringLiteral("allowedSites"), encodedArray(allowedSites));
    return blockList;
}

// Counts distinct domains, by exact text. With x.com in sites, the 30 sites of "social" chosen and
// tiktok.com exempt, the result is 29: x.com counts once and tiktok.com not at all.
int WebsiteTargets::siteCount() const
{
    QSet<QString> counted;
    // In allow-only mode the blocked sites, categories and exemptions stay stored but have no part
    // in the count.
    if (allowOnly) {
        for (const WebsiteItem& item : allowedSites)
            counted.insert(item.domain);
        return int(counted.size());
    }
    QSet<QString> exempt;
    for (const WebsiteItem& item : exemptSites)
        exempt.insert(item.domain);
    for (const WebsiteItem& item : sites) {
        if (!exempt.contains(item.domain))
            counted.insert(item.domain);
    }
    for (const WebsiteCategory& category : webCategories) {
        for (const QString& domain : category.websites) {
            if (!exempt.contains(domain))
                counted.insert(domain);
        }
    }
    return int(counted.size());
}

// Replaces the whole state of one category; `exempt` is the complete set of its unchecked sites,
// not an addition. It must hold only the category's own domains, each once, because its size alone
// decides whether anything is left to block. Of 20 sites, 19 exempt keeps the category with one
// checked, and 20 exempt removes it.
void WebsiteTargets::setCategory(const WebsiteCategory& category, const QStringList& exempt)
{
    webCategories.removeIf([&](const WebsiteCategory& c) { return c.id == category.id; });
    const QSet<QString> own(category.websites.begin(), category.websites.end());
    // Old exemptions go first, also when the category is being removed, so none stays behind or is
    // added twice. An exemption names a domain and no category, so it applies to every category
    // that lists the domain.
    exemptSites.removeIf([&](const WebsiteItem& item) { return own.contains(item.domain); });
    if (exempt.size() >= category.websites.size())
        return;
    WebsiteCategory chosen = category;
    chosen.isEnabled = true;
    webCategories << chosen;
    for (const QString& domain : exempt)
        exemptSites << WebsiteItem::create(domain);
}

// The result follows the category's order and leaves out exemptions for domains that belong to
// other categories.
QStringList WebsiteTargets::uncheckedSites(const WebsiteCategory& category) const
{
    QSet<QString> exempt;
    for (const WebsiteItem& item : exemptSites)
        exempt.insert(item.domain);
    QStringList unchecked;
    for (const QString& domain : category.websites) {
        if (exempt.contains(domain))
            unchecked << domain;
    }
    return unchecked;
}

bool WebsiteTargets::isChosen(const QUuid& categoryId) const
{
    return std::any_of(webCategories.begin(), webCategories.end(),
                       [&](const WebsiteCategory& c) { return c.id == categoryId; });
}

std::optional<QString> cleanedTypedSite(const QString& typed)
{
    qsizetype cut = typed.size();
    // Cuts at whichever mark comes first. In "x.com#a?b" the "?" sets the cut to 7, then the "#"
    // lowers it to 5, which leaves "x.com" to validate.
    for (QChar stop : {QLatin1Char('?'), QLatin1Char('#')}) {
        const qsizetype at = typed.indexOf(stop);
        if (at >= 0 && at < cut)
            cut = at;
    }
    return validatedDomain(typed.left(cut));
}

// Tells whether typed text held more than a site. "x.com/" gives false, since slashes alone carry
// nothing, while "x.com/a" and "x.com?" give true.
bool dropsPartOfAddress(const QString& typed)
{
    QString rest = typed.trimmed();
    // Skips the three characters of "://", whose slashes would otherwise pass for the start of a
    // path.
    if (const qsizetype scheme = rest.lastIndexOf(QLatin1String("://")); scheme >= 0)
        rest = rest.mid(scheme + 3);
    for (qsizetype i = 0; i < rest.size(); ++i) {
        const QChar c = rest.at(i);
        if (c == QLatin1Char('/') || c == QLatin1Char('?') || c == QLatin1Char('#')) {
            for (qsizetype j = i; j < rest.size(); ++j) {
                if (rest.at(j) != QLatin1Char('/'))
                    return true;
            }
            return false;
        }
    }
    return false;
}

QString categorySymbol(const QString& nameKey)
{
    static const QHash<QString, QString> symbols{
        {QStringLiteral("category.social"), QStringLiteral("person.2")},
        {QStringLiteral("category.meta"), QStringLiteral("infinity")},
        {QStringLiteral("category.messaging"), QStringLiteral("message")},
        {QStringLiteral("category.search_engines"), QStringLiteral("magnifyingglass")},
        {QStringLiteral("category.news"), QStringLiteral("newspaper")},
        {QStringLiteral("category.politics"), QStringLiteral("building.columns")},
        {QStringLiteral("category.shopping"), QStringLiteral("bag")},
        {QStringLiteral("category.tv_video"), QStringLiteral("play.rectangle")},
        {QStringLiteral("category.sports"), QStringLiteral("trophy")},
        {QStringLiteral("category.blogs"), QStringLiteral("text.alignleft")},
        {QStringLiteral("category.food_delivery"), QStringLiteral("fork.knife")},
        {QStringLiteral("category.games"), QStringLiteral("gamecontroller")},
        {QStringLiteral("category.time_wasters"), QStringLiteral("hourglass")},
        {QStringLiteral("category.dating"), QStringLiteral("heart")},
    };
    // Reached for a key outside the table, such as the gambling and adult categories, which the
    // picker does not offer.
    return symbols.value(nameKey, QStringLiteral("square.grid.2x2"));
}

// --- WebsitePickerModel ---------------------------------------------------------------------------

WebsitePickerModel::WebsitePickerModel(QObject* parent)
    : QObject(parent)
{
}

void WebsitePickerModel::open(const QVariantMap& blockList)
{
    open(QJsonObject::fromVariantMap(blockList));
}

// The draft is replaced before any signal goes out, so handlers do not read the previous block
// list. changed() notifies even when the new draft equals the old one.
void WebsitePickerModel::open(const QJsonObject& blockList)
{
    m_original = blockList;
    m_draft = WebsiteTargets::fromBlockListJson(blockList);
    setQuery(QString());
    setDroppedPath(false);
    setOpen(std::nullopt);
    changed();
}

void WebsitePickerModel::setQuery(const QString& query)
{
    if (query == m_query)
        return;
    m_query = query;
    emit queryChanged();
    // Typing something new withdraws the notice about a dropped path. Emptying the field does not,
    // because addTypedSite() empties it itself.
    if (!query.isEmpty())
        setDroppedPath(false);
}

QString WebsitePickerModel::openCategory() const
{
    return m_open ? uuidText(*m_open) : QString();
}

QVariantList WebsitePickerModel::sites() const
{
    QVariantList list;
    for (const WebsiteItem& item : m_draft.currentList())
        list << QVariantMap{{QStringLiteral("id"), uuidText(item.id)}, {QStringLiteral("domain"), item.domain}};
    return list;
}

QVariantList WebsitePickerModel::chips() const
{
    QVariantList list;
    for (const WebsiteCategory& category : WebsiteCategory::pickerCategories()) {
        list << QVariantMap{{QStringLiteral("id"), uuidText(category.id)},
                            {QStringLiteral("nameKey"), category.nameKey},
                            {QStringLiteral("symbol"), categorySymbol(category.nameKey)},
                            {QStringLiteral("chosen"), m_draft.isChosen(category.id)}};
    }
    return list;
}

// Rows come from the picker's categories, with the check marks taken from the exemptions. With two
// of the 30 "social" sites exempt, total is 30 and checkedCount is 28.
QVariantList WebsitePickerModel::categoryRows() const
{
    QVariantList rows;
    if (m_draft.allowOnly)
        return rows;
    for (const WebsiteCategory& category : WebsiteCategory::pickerCategories()) {
        if (!m_draft.isChosen(category.id))
            continue;
        const QStringList unchecked = m_draft.uncheckedSites(category);
        QVariantList sites;
        for (const QString& domain : category.websites)
            sites << QVariantMap{{QStringLiteral("domain"), domain},
                                 {QStringLiteral("checked"), !unchecked.contains(domain)}};
        rows << QVariantMap{{QStringLiteral("id"), uuidText(category.id)},
                            {QStringLiteral("nameKey"), category.nameKey},
                            {QStringLiteral("symbol"), categorySymbol(category.nameKey)},
                            {QStringLiteral("total"), int(category.websites.size())},
                            {QStringLiteral("checkedCount"), int(category.websites.size() - unchecked.size())},
                            {QStringLiteral("sites"), sites}};
    }
    return rows;
}

bool WebsitePickerModel::isEmpty() const
{
    if (!m_draft.currentList().isEmpty())
        return false;
    if (m_draft.allowOnly)
        return true;
    for (const WebsiteCategory& category : WebsiteCategory::pickerCategories()) {
        if (m_draft.isChosen(category.id))
            return false;
    }
    return true;
}

// Only the flag changes, so the lists of the other mode are still there after switching back. The
// open row and the notice are reset even when the mode stays the same.
void WebsitePickerModel::setAllowOnly(bool allowOnly)
{
    setOpen(std::nullopt);
    setDroppedPath(false);
    if (allowOnly == m_draft.allowOnly)
        return;
    m_draft.allowOnly = allowOnly;
    changed();
}

void WebsitePickerModel::addTypedSite()
{
    const std::optional<QString> domain = cleanedTypedSite(m_query);
    // Text that gives no valid domain stays in the field and the draft is untouched.
    if (!domain)
        return;
    QList<WebsiteItem>& list = m_draft.currentList();
    const bool listed = std::any_of(list.begin(), list.end(),
                                    [&](const WebsiteItem& item) { return item.domain == *domain; });
    if (!listed)
        list << WebsiteItem::create(*domain);
    // A site typed in to be blocked must not stay exempt, or siteCount() would leave it out.
    if (!m_draft.allowOnly)
        m_draft.exemptSites.removeIf([&](const WebsiteItem& item) { return item.domain == *domain; });
    // Has to be read before the query is cleared, and the notice is set after that.
    const bool dropped = dropsPartOfAddress(m_query);
    setQuery(QString());
    setDroppedPath(dropped);
    changed();
}

void WebsitePickerModel::removeSite(const QString& id)
{
    const QUuid uuid(id);
    if (m_draft.currentList().removeIf([&](const WebsiteItem& item) { return item.id == uuid; }) > 0)
        changed();
}

void WebsitePickerModel::toggleChip(const QString& categoryId)
{
    const WebsiteCategory* category = pickerCategory(categoryId);
    if (!category)
        return;
    // A category counts as chosen even when only some of its sites are checked, so the chip then
    // removes it; otherwise it is added with every site checked.
    m_draft.setCategory(*category, m_draft.isChosen(category->id) ? category->websites : QStringList());
    collapseIfOpen(category->id);
    changed();
}

void WebsitePickerModel::removeCategory(const QString& categoryId)
{
    const WebsiteCategory* category = pickerCategory(categoryId);
    if (!category)
        return;
    m_draft.setCategory(*category, category->websites);
    collapseIfOpen(category->id);
    changed();
}

void WebsitePickerModel::toggleOpen(const QString& categoryId)
{
    const WebsiteCategory* category = pickerCategory(categoryId);
    if (!category)
        return;
    // At most one category is open: opening another replaces it, and an empty optional never
    // equals an id.
    setOpen(m_open == category->id ? std::nullopt : std::optional<QUuid>(category->id));
}

void WebsitePickerModel::toggleSite(const QString& categoryId, const QString& domain)
{
    const WebsiteCategory* category = pickerCategory(categoryId);
    // A domain from outside the category would distort the size comparison in setCategory().
    if (!category || !category->websites.contains(domain))
        return;
    QStringList unchecked = m_draft.uncheckedSites(*category);
    if (unchecked.contains(domain))
        unchecked.removeAll(domain);
    else
        unchecked << domain;
    // Unchecking the last checked site makes every site exempt, and setCategory() then removes the
    // category.
    m_draft.setCategory(*category, unchecked);
    changed();
}

void WebsitePickerModel::bulkToggle(const QString& categoryId)
{
    const WebsiteCategory* category = pickerCategory(categoryId);
    if (!category)
        return;
    // A partly checked category becomes fully checked; a fully checked one is removed.
    const bool noneUnchecked = m_draft.uncheckedSites(*category).isEmpty();
    m_draft.setCategory(*category, noneUnchecked ? category->websites : QStringList());
    changed();
}

QVariantMap WebsitePickerModel::savedTargets() const
{
    return m_draft.mergedInto(m_original).toVariantMap();
}

// Unreadable text parses to the null UUID, which matches no category, so callers get null and do
// nothing. The pointer leads into the constant picker list, not into the draft, and stays valid
// while the draft is edited.
const WebsiteCategory* WebsitePickerModel::pickerCategory(const QString& id) const
{
    const QUuid uuid(id);
    for (const WebsiteCategory& category : WebsiteCategory::pickerCategories()) {
        if (category.id == uuid)
            return &category;
    }
    return nullptr;
}

// The count is stored before the signal, so handlers read one that fits the draft.
void WebsitePickerModel::changed()
{
    m_siteCount = m_draft.siteCount();
    emit draftChanged();
}

void WebsitePickerModel::setDroppedPath(bool dropped)
{
    if (dropped == m_droppedPath)
        return;
    m_droppedPath = dropped;
    emit droppedPathChanged();
}

void WebsitePickerModel::setOpen(std::optional<QUuid> id)
{
    if (id == m_open)
        return;
    m_open = id;
    emit openChanged();
}

// Keeps the open id from naming a category that has just been removed.
void WebsitePickerModel::collapseIfOpen(const QUuid& id)
{
    if (m_open == id)
        setOpen(std::nullopt);
}

// --- SitePickerModel ------------------------------------------------------------------------------

SitePickerModel::SitePickerModel(QObject* parent)
    : QObject(parent)
{
}

void SitePickerModel::open(const QStringList& sites)
{
    m_draft = sites;
    emit draftChanged();
    setTyped(QString());
}

void SitePickerModel::setTyped(const QString& typed)
{
    if (typed == m_typed)
        return;
    m_typed = typed;
    emit typedChanged();
}

void SitePickerModel::add()
{
    const std::optional<QStringList> appended = appendingValidatedDomain(m_typed, m_draft);
    if (!appended)
        return;
    // An unchanged list clears the field without a draftChanged signal; a rejected entry has
    // already returned and keeps its text.
    if (*appended != m_draft) {
        m_draft = *appended;
        emit draftChanged();
    }
    setTyped(QString());
}

void SitePickerModel::remove(const QString& domain)
{
    if (m_draft.removeAll(domain) > 0)
        emit draftChanged();
}
