/*
 * Carries out keychain queries on Secret Service items through libsecret. A query becomes a set of
 * text attributes; both stores share one schema and differ in the "store" attribute. Operations on
 * items hold m_mutex from start to end, check the entitlement, search, and then act on what was
 * found. The helpers log a service failure and return nullopt or false, which the operations
 * report as notAvailable, apart from itemNotFound for an empty result.
 */
#include "platform/SecretServiceKeychain.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutexLocker>
#include <QUuid>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <tuple>
#include <vector>

// glib's D-Bus headers use "signals" as a member name, which Qt defines as a keyword; nothing below
// declares Qt signals.
#undef signals
#include <libsecret/secret.h>

namespace platform {

namespace {

Q_LOGGING_CATEGORY(lcKeychain, "vesk.platform.keychain", QtInfoMsg)

// Item attributes. "created" orders items by addition (it survives updates); "revision" is new for every
// version an update writes, so that the version it replaces can be cleared without touching the new one.
constexpr const char* storeAttribute = "store";
constexpr const char* serviceAttribute = "service";
constexpr const char* accountAttribute = "account";
constexpr const char* accessibleAttribute = "accessible"; // absent when the item has no accessibility
constexpr const char* createdAttribute = "created";
constexpr const char* revisionAttribute = "revision";

constexpr const char* dataProtectionStore = "data-protection";
constexpr const char* legacyStore = "legacy";

const SecretSchema* schema()
{
    // With SECRET_SCHEMA_NONE libsecret matches the schema name as well as the attributes, so
    // renaming the schema would hide the items already stored. An attribute must be listed here
    // before it can be used in a search or a store; the null entry ends the list.
    static const SecretSchema s = {
        "com.quorle.veskruzav.keychain",
        SECRET_SCHEMA_NONE,
        {
            {storeAttribute, SECRET_SCHEMA_ATTRIBUTE_STRING},
            {serviceAttribute, SECRET_SCHEMA_ATTRIBUTE_STRING},
            {accountAttribute, SECRET_SCHEMA_ATTRIBUTE_STRING},
            {accessibleAttribute, SECRET_SCHEMA_ATTRIBUTE_STRING},
            {createdAttribute, SECRET_SCHEMA_ATTRIBUTE_STRING},
            {revisionAttribute, SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
    };
    return &s;
}

// --- glib ownership helpers ---

class GlibError {
public:
    GlibError() = default;
    // Not copyable: two owners would free the same GError.
    GlibError(const GlibError&) = delete;
    GlibError& operator=(const GlibError&) = delete;
    ~GlibError() { g_clear_error(&m_error); }

    // glib expects the pointer to be null when a call starts, so use a fresh GlibError for each
    // call.
    GError** out() { return &m_error; }
    explicit operator bool() const { return m_error != nullptr; }
    const char* message() const { return m_error ? m_error->message : "no error reported"; }

private:
    GError* m_error = nullptr;
};

struct HashTableUnref {
    void operator()(GHashTable* table) const { g_hash_table_unref(table); }
};
using Attributes = std::unique_ptr<GHashTable, HashTableUnref>;

// Frees the list nodes and drops the reference held on each object.
struct ObjectListFree {
    void operator()(GList* list) const { g_list_free_full(list, g_object_unref); }
};
using ObjectList = std::unique_ptr<GList, ObjectListFree>;

Attributes newAttributes()
{
    // The table frees its keys and values with g_free, so whatever is inserted must be a
    // g_strdup'd copy.
    return Attributes(g_hash_table_new_full(g_str_hash, g_str_equal, g_free, g_free));
}

// The strings are duplicated too, so update() can alter the copy while the source still describes
// the old version exactly.
Attributes copyAttributes(GHashTable* from)
{
    Attributes copy = newAttributes();
    GHashTableIter it;
    gpointer key = nullptr;
    gpointer value = nullptr;
    g_hash_table_iter_init(&it, from);
    while (g_hash_table_iter_next(&it, &key, &value))
        g_hash_table_replace(copy.get(), g_strdup(static_cast<const char*>(key)),
                             g_strdup(static_cast<const char*>(value)));
    return copy;
}

void setAttribute(GHashTable* attributes, const char* name, const QString& value)
{
    // Replacing frees the previous key and value. The temporary UTF-8 array lives until the end of
    // the statement, long enough to be duplicated.
    g_hash_table_replace(attributes, g_strdup(name), g_strdup(value.toUtf8().constData()));
}

std::optional<QString> attribute(GHashTable* attributes, const char* name)
{
    const auto* value = static_cast<const char*>(g_hash_table_lookup(attributes, name));
    if (!value)
        return std::nullopt;
    return QString::fromUtf8(value);
}

// A query that leaves useDataProtection unset addresses the legacy store.
bool inDataProtectionStore(const KeychainQuery& query)
{
    return query.useDataProtection.value_or(false);
}

QString storeName(bool dataProtection)
{
    return QString::fromLatin1(dataProtection ? dataProtectionStore : legacyStore);
}

// The attributes that select what a query addresses: its store, and service and account when given.
Attributes matchingAttributes(const KeychainQuery& query)
{
    Attributes attributes = newAttributes();
    setAttribute(attributes.get(), storeAttribute, storeName(inDataProtectionStore(query)));
    // A missing service or account is left out rather than set to a default, which widens the
    // query to items with any value there.
    if (query.service)
        setAttribute(attributes.get(), serviceAttribute, *query.service);
    if (query.account)
        setAttribute(attributes.get(), accountAttribute, *query.account);
    return attributes;
}

// A fixed-width decimal so that the text sorts like the number: microseconds since the epoch, strictly
// increasing within this process (two additions in one microsecond still keep their order).
QString nextCreationKey()
{
    // Starts at 0 in each process, so the order of items added in different runs rests on the
    // system clock.
    static std::atomic<qint64> last{0};
    const qint64 now = std::chrono::duration_cast<std::chrono::microseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    qint64 previous = last.load();
    qint64 next = 0;
    do {
        // If last is 1000 and the clock reads 1000, or has been set back to 900, the key is 1001.
        // When another thread gets in first, the failed exchange reloads previous and the key is
        // worked out again.
        next = std::max(now, previous + 1);
    } while (!last.compare_exchange_weak(previous, next));
    // Without padding "10" would sort before "9". Twenty digits are enough for any positive
    // qint64, which has at most 19.
    return QString::number(next).rightJustified(20, QLatin1Char('0'));
}

QString newRevision()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QByteArray itemLabel(const QString& service, const QString& account)
{
    return QStringLiteral("Vesk Redav: %1 (%2)").arg(service, account).toUtf8();
}

struct Match {
    SecretRetrievable* object; // owned by Matches::objects
    Attributes attributes;
    QString created;
    QString revision;
};

// The object pointers in items stay valid when a Matches is moved, since the list itself changes
// hands, but not once it is destroyed.
struct Matches {
    ObjectList objects;
    std::vector<Match> items; // in the order they were added
};

// Every item of the schema with these attributes, unlocking their collection when needed (which may
// prompt). Nothing when the service could not be asked.
std::optional<Matches> search(GHashTable* attributes)
{
    GlibError error;
    // SECRET_SEARCH_ALL is needed because libsecret otherwise returns a single match. Secrets are
    // not loaded here; readSecret() fetches them one at a time for callers that need them.
    const auto flags = static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | SECRET_SEARCH_UNLOCK);
    Matches matches;
    matches.objects.reset(secret_password_searchv_sync(schema(), attributes, flags, nullptr, error.out()));
    // The error decides, not the list: a null list is also the normal answer when nothing matches.
    if (error) {
        qCWarning(lcKeychain, "Secret Service search failed: %s", error.message());
        return std::nullopt;
    }
    for (GList* node = matches.objects.get(); node; node = node->next) {
        auto* object = SECRET_RETRIEVABLE(node->data);
        // The attribute table comes with a reference that the caller must release, hence the
        // owning wrapper.
        Match match{object, Attributes(secret_retrievable_get_attributes(object)), {}, {}};
        match.created = attribute(match.attributes.get(), createdAttribute).value_or(QString());
        match.revision = attribute(match.attributes.get(), revisionAttribute).value_or(QString());
        matches.items.push_back(std::move(match));
    }
    // Sorted here so that results do not depend on the order of the service's reply. The revision
    // merely breaks ties in a repeatable way; as a random UUID it says nothing about which version
    // is newer.
    std::sort(matches.items.begin(), matches.items.end(), [](const Match& a, const Match& b) {
        return std::tie(a.created, a.revision) < std::tie(b.created, b.revision);
    });
    return matches;
}

std::optional<QByteArray> readSecret(SecretRetrievable* object)
{
    GlibError error;
    SecretValue* value = secret_retrievable_retrieve_secret_sync(object, nullptr, error.out());
    if (!value) {
        qCWarning(lcKeychain, "Secret Service could not hand out a secret: %s", error.message());
        return std::nullopt;
    }
    gsize length = 0;
    const gchar* bytes = secret_value_get(value, &length);
    // The bytes belong to value, so they are copied before it is released. Passing the length
    // keeps secrets that contain NUL bytes whole.
    QByteArray data(bytes, static_cast<qsizetype>(length));
    secret_value_unref(value);
    return data;
}

// Stores a new item, or replaces the one with exactly these attributes, in the default collection.
bool store(GHashTable* attributes, const QByteArray& label, const QByteArray& data)
{
    SecretValue* value = secret_value_new(data.constData(), data.size(), "application/octet-stream");
    GlibError error;
    const bool stored = secret_password_storev_binary_sync(schema(), attributes, SECRET_COLLECTION_DEFAULT,
                                                           label.constData(), value, nullptr, error.out());
    // secret_value_new() made its own copy of the data and the store call does not take over the
    // reference, so it is released on success and failure alike.
    secret_value_unref(value);
    if (!stored)
        qCWarning(lcKeychain, "Secret Service could not store an item: %s", error.message());
    return stored;
}

// Deletes the unlocked items with these attributes. False only when the service failed.
bool clear(GHashTable* attributes)
{
    GlibError error;
    // The return value is passed over because it is also false when nothing matched; the error
    // alone marks a failure.
    secret_password_clearv_sync(schema(), attributes, nullptr, error.out());
    if (error) {
        qCWarning(lcKeychain, "Secret Service could not delete items: %s", error.message());
        return false;
    }
    return true;
}

// Whether the environment names a session bus. Without one glib would try to autolaunch a bus
// (dbus-launch), which must not happen behind the user's back.
bool sessionBusNamed()
{
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (!address.isEmpty())
        return !address.startsWith("autolaunch:");
    // With no address set, glib falls back to the socket named "bus" in the runtime directory, so
    // its presence counts as a named bus.
    const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtimeDir.isEmpty() && QFileInfo::exists(runtimeDir + QStringLiteral("/bus"));
}

} // namespace

SecretServiceKeychain::SecretServiceKeychain(bool dataProtectionEntitled)
    : m_dataProtectionEntitled(dataProtectionEntitled)
{
}

void SecretServiceKeychain::setDataProtectionEntitled(bool entitled)
{
    // Taking the lock makes the change fall between two operations, so one operation sees the same
    // entitlement throughout.
    QMutexLocker lock(&m_mutex);
    m_dataProtectionEntitled = entitled;
}

// Reads the flag without locking, so callers must already hold m_mutex. Queries on the legacy
// store pass whatever the entitlement.
bool SecretServiceKeychain::refuses(const KeychainQuery& query) const
{
    return inDataProtectionStore(query) && !m_dataProtectionEntitled;
}

bool SecretServiceKeychain::isAvailable()
{
    // Must come before the first libsecret call, since that call is what would make glib connect
    // to a bus.
    if (!sessionBusNamed())
        return false;
    // A lookup that neither unlocks nor loads a secret: it cannot prompt, and succeeds when a Secret
    // Service answers (or is started by the bus).
    Attributes attributes = newAttributes();
    GlibError error;
    // The empty attribute set matches the whole schema. Finding no items still counts as
    // available; the list is kept just so that it gets freed.
    ObjectList found(secret_password_searchv_sync(schema(), attributes.get(), SECRET_SEARCH_NONE, nullptr,
                                                  error.out()));
    if (error) {
        qCDebug(lcKeychain, "No Secret Service: %s", error.message());
        return false;
    }
    return true;
}

OSStatus SecretServiceKeychain::copyMatching(const KeychainQuery& query, QList<KeychainItem>* out)
{
    // Held across the blocking service calls, including the time an unlock prompt stays open, so
    // other operations on this object wait that long.
    QMutexLocker lock(&m_mutex);
    // Cleared before the first early return, so a failed call leaves no items from an earlier one.
    // With a null out the call still reports whether something matches.
    if (out)
        out->clear();
    if (refuses(query))
        return keychain::missingEntitlement;

    const Attributes attributes = matchingAttributes(query);
    const std::optional<Matches> matches = search(attributes.get());
    if (!matches)
        return keychain::notAvailable;
    if (matches->items.empty())
        return keychain::itemNotFound;

    // Collected in a local list: if a secret cannot be read halfway through, the caller gets the
    // error and an empty list, not part of the result.
    QList<KeychainItem> found;
    for (const Match& match : matches->items) {
        KeychainItem item;
        item.service = attribute(match.attributes.get(), serviceAttribute).value_or(QString());
        item.account = attribute(match.attributes.get(), accountAttribute).value_or(QString());
        item.accessible = attribute(match.attributes.get(), accessibleAttribute);
        item.dataProtection = attribute(match.attributes.get(), storeAttribute) == storeName(true);
        if (query.returnData) {
            std::optional<QByteArray> data = readSecret(match.object);
            if (!data)
                return keychain::notAvailable;
            item.data = std::move(*data);
        }
        found.append(std::move(item));
        // The matches are sorted by creation key, so a limit of one gives the item added first,
        // and the secrets of the others are not read.
        if (query.matchLimit == KeychainMatchLimit::one)
            break;
    }
    if (out)
        *out = std::move(found);
    return keychain::success;
}

OSStatus SecretServiceKeychain::add(const KeychainQuery& item)
{
    QMutexLocker lock(&m_mutex);
    if (refuses(item))
        return keychain::missingEntitlement;

    // Missing fields are stored as empty text, so an added item has both attributes and can be
    // found by them later.
    const QString service = item.service.value_or(QString());
    const QString account = item.account.value_or(QString());

    Attributes attributes = newAttributes();
    setAttribute(attributes.get(), storeAttribute, storeName(inDataProtectionStore(item)));
    setAttribute(attributes.get(), serviceAttribute, service);
    setAttribute(attributes.get(), accountAttribute, account);

    // Searched before the remaining attributes are set, so store, service and account alone make a
    // duplicate. Adding the same service and account with another accessibility gives
    // duplicateItem.
    const std::optional<Matches> existing = search(attributes.get());
    if (!existing)
        return keychain::notAvailable;
    if (!existing->items.empty())
        return keychain::duplicateItem;

    if (item.accessible)
        setAttribute(attributes.get(), accessibleAttribute, *item.accessible);
    setAttribute(attributes.get(), createdAttribute, nextCreationKey());
    setAttribute(attributes.get(), revisionAttribute, newRevision());
    // An item added without data gets an empty secret.
    if (!store(attributes.get(), itemLabel(service, account), item.data.value_or(QByteArray())))
        return keychain::notAvailable;
    return keychain::success;
}

OSStatus SecretServiceKeychain::update(const KeychainQuery& query, const KeychainQuery& changes)
{
    QMutexLocker lock(&m_mutex);
    if (refuses(query))
        return keychain::missingEntitlement;
    // Tested before the search, so a call that changes nothing cannot cause an unlock prompt.
    if (!changes.data && !changes.accessible)
        return keychain::param;

    const Attributes selection = matchingAttributes(query);
    const std::optional<Matches> matches = search(selection.get());
    if (!matches)
        return keychain::notAvailable;
    if (matches->items.empty())
        return keychain::itemNotFound;

    // Each item is written anew (same creation key, new revision) and its old version then cleared by
    // its exact attributes.
    for (const Match& match : matches->items) {
        QByteArray data;
        if (changes.data) {
            data = *changes.data;
        } else {
            // Writing a version anew needs its secret, so when only the accessibility changes the
            // current one is read back first.
            std::optional<QByteArray> current = readSecret(match.object);
            if (!current)
                return keychain::notAvailable;
            data = std::move(*current);
        }
        Attributes next = copyAttributes(match.attributes.get());
        if (changes.accessible)
            setAttribute(next.get(), accessibleAttribute, *changes.accessible);
        // The new revision keeps the two versions apart. If the accessibility stayed the same and
        // the revision were kept, store() would replace the old item in place and clear() would
        // then delete what was just written.
        setAttribute(next.get(), revisionAttribute, newRevision());

        const QByteArray label = itemLabel(attribute(next.get(), serviceAttribute).value_or(QString()),
                                           attribute(next.get(), accountAttribute).value_or(QString()));
        // Storing comes first, so a failed store leaves the old version in place. If the clearing
        // fails, both versions remain with the same creation key. Either failure ends the loop,
        // and matches handled before it keep their new version.
        if (!store(next.get(), label, data) || !clear(match.attributes.get()))
            return keychain::notAvailable;
    }
    return keychain::success;
}

OSStatus SecretServiceKeychain::remove(const KeychainQuery& query)
{
    QMutexLocker lock(&m_mutex);
    if (refuses(query))
        return keychain::missingEntitlement;

    // The search unlocks what matches; clearing deletes unlocked items only.
    const Attributes selection = matchingAttributes(query);
    // The search is also what tells itemNotFound apart, because clear() returns true when there
    // was nothing to delete.
    const std::optional<Matches> matches = search(selection.get());
    if (!matches)
        return keychain::notAvailable;
    if (matches->items.empty())
        return keychain::itemNotFound;
    // Deletes by the query's attributes rather than match by match; matchLimit plays no part, so a
    // query without an account removes the items of all accounts of that service.
    if (!clear(selection.get()))
        return keychain::notAvailable;
    return keychain::success;
}

} // namespace platform
