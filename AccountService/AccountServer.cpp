/*
 * Runs an HTTP account service on this computer that signs people in, pairs children's computers,
 * enrols an organisation's devices and answers a fixed set of GraphQL operations. The constructor
 * binds each route to a Handlers method, and a handler that changes the saved state does so inside
 * Handlers::transact(), which answers 500 when the change was not saved. Pairing has an order:
 * deviceCode(), then an approval through pair() or account_admin::approvePairing(), then
 * pairingRedeem(). graphQL() finds the caller by the digest of its token and hands over to
 * asAccount(), asDevice() or asParentGrant(), which decide what that caller may see or write. The
 * account_admin functions at the end work on the same store without HTTP.
 */
#include "AccountService/AccountServer.h"

#include "AccountService/HijriTables.h"
#include "AccountService/PasswordHash.h"
#include "AccountService/SignInPage.h"

#include <QJsonDocument>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrlQuery>
#include <QUuid>

#include <cstdio>

namespace {

using account_state::Account;
using account_state::Device;
using account_state::PairingCode;
using account_state::Session;
using account_state::State;
using Request = LoopbackHttpServer::Request;
using Response = LoopbackHttpServer::Response;

#ifndef VESK_CALLBACK_SCHEME
// A build may define another scheme. The constructor falls back to this one when the options name
// none, and callbackAddress() accepts only return addresses of the scheme chosen.
#define VESK_CALLBACK_SCHEME "com.quorle.veskruzav"
#endif

// The longest email address, password and name the pages take.
constexpr qsizetype longestEmail = 254;
// Bounds the text that reaches the slow password hash. QString::size() counts UTF-16 units, so a
// character outside the basic plane counts as two.
constexpr qsizetype longestPassword = 1024;
// Tested only when an account is created; a sign-in compares whatever was typed with the stored
// digest.
constexpr qsizetype shortestPassword = 8;
// A longer name of a person, child or organisation is refused, whereas a device's name is cut to
// this length instead.
constexpr qsizetype longestName = 100;
// Counted per session. The 101st renewal pushes out the first spent digest, after which that
// oldest token is refused as unknown and no longer ends the session.
constexpr qsizetype spentRefreshTokensKept = 100;
// The most entries a device's report of its applications or permissions keeps.
constexpr qsizetype maxReportEntries = 10000;
// The most site-access requests of one device waiting for an answer.
constexpr qsizetype maxPendingAccessRequests = 20;

// The last, empty member is the list of extra headers, to which a caller can append before
// returning the answer.
Response jsonAnswer(int status, const QJsonObject& body)
{
    return Response{status, QJsonDocument(body).toJson(QJsonDocument::Compact), "application/json", {}};
}

// Not every use is a failure: pairingRedeem() sends "authorization_pending" this way with status
// 202, so clients have to read the code and not only the presence of "error".
Response restError(int status, const QString& code)
{
    return jsonAnswer(status, QJsonObject{{"error", code}});
}

Response htmlAnswer(int status, const QByteArray& body)
{
    return Response{status, body, "text/html; charset=utf-8", {}};
}

// Replaces whatever a handler had decided once the state could not be saved, or read in
// enrolPreview(). The text is plain because pages, REST and GraphQL callers can all receive it.
Response saveFailed(const QString& problem)
{
    return Response{500, ("the local account service could not save its state: " + problem).toUtf8(), "text/plain", {}};
}

// "extensions" is added only when there is a code or a reason, so a bare message gives {"message":
// "..."} without an empty object beside it.
QJsonObject errorEntry(const QString& message, const QString& code = {}, const QString& reason = {})
{
    QJsonObject entry{{"message", message}};
    QJsonObject extensions;
    if (!code.isEmpty())
        extensions.insert("code", code);
    if (!reason.isEmpty())
        extensions.insert("reason", reason);
    if (!extensions.isEmpty())
        entry.insert("extensions", extensions);
    return entry;
}

Response graphQLData(const QJsonObject& data)
{
    return jsonAnswer(200, QJsonObject{{"data", data}});
}

// Keeps HTTP status 200, so a client has to look at "errors" to notice the refusal. Only an
// unknown operation (400) and a missing or unknown token (401) show in the status.
Response graphQLError(const QString& message, const QString& code = {}, const QString& reason = {})
{
    return jsonAnswer(200, QJsonObject{{"errors", QJsonArray{errorEntry(message, code, reason)}}, {"data", QJsonValue::Null}});
}

// The same answer serves a missing header, an unknown or expired token, and a session whose
// account is gone, so the caller cannot tell these apart.
Response unauthorized()
{
    return jsonAnswer(401, QJsonObject{{"errors", QJsonArray{errorEntry("Unauthorized", "UNAUTHENTICATED")}}});
}

// A random UUID without braces has 36 characters, so "device-" gives an id of 43. The prefix is
// only there for the reader: a record's kind is decided by its role or kind field, not by its id.
QString newId(const char* prefix)
{
    return QString::fromLatin1(prefix) + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Codes a person reads and types: eight letters and digits that cannot be taken for one another.
QString newCode()
{
    static const QString alphabet = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ23456789");
    QString code;
    for (int i = 0; i < 8; ++i) {
        // The hyphen goes in before the fifth character and is part of the code itself: the result
        // has nine characters, such as "ABCD-2345", and is stored in that form.
        if (i == 4)
            code += u'-';
        // QRandomGenerator::system() draws on the operating system's random source. bounded()
        // leaves out its upper end, so the index runs from 0 to 31.
        code += alphabet.at(int(QRandomGenerator::system()->bounded(quint32(alphabet.size()))));
    }
    return code;
}

// An organisation's enrolment code: six digits, as the application's enrolment form takes it.
QString newEnrolmentCode()
{
    // The draw runs from 0 to 999999 and is padded with zeros on the left: 4217 becomes "004217".
    // The code therefore has to stay text, because as a number it would lose its leading zeros.
    return QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1000000), 6, 10, QLatin1Char('0'));
}

// Salt and digest become Base64 text so that the state can hold them as strings. The iteration
// count is stored with them, so digests made with an earlier setting can still be checked after
// the option changes.
account_state::PasswordDigest digestOf(const QString& secret, int iterations)
{
    const account_secrets::PasswordRecord record = account_secrets::hashPassword(secret, iterations);
    return account_state::PasswordDigest{QString::fromLatin1(record.salt.toBase64()),
                                         QString::fromLatin1(record.digest.toBase64()), record.iterations};
}

// An unset digest matches nothing, whatever secret is given. The accounts approveCode() makes for
// children have no password and so cannot pass this test. The hash runs only when a digest is set.
bool matches(const QString& secret, const account_state::PasswordDigest& digest)
{
    return digest.isSet()
        && account_secrets::verifyPassword(secret, {QByteArray::fromBase64(digest.salt.toLatin1()),
                                                    QByteArray::fromBase64(digest.digest.toLatin1()),
                                                    digest.iterations});
}

// An empty stored digest means that there is no such secret, as with an account session that has
// no refresh token. It must not match, or an empty input would equal it.
bool sameDigest(const QString& a, const QString& b)
{
    return !a.isEmpty() && account_secrets::sameBytes(a.toLatin1(), b.toLatin1());
}

bool looksLikeEmail(const QString& email)
{
    // The usual shape: the characters an address's local part may have unquoted, and a domain of labels.
    static const QRegularExpression shape(
        QStringLiteral("^[A-Za-z0-9.!#$%&'*+/=?^_`{|}~-]+@[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)+$"));
    return email.size() <= longestEmail && shape.match(email).hasMatch();
}

// Both bounds are included. The comparison with '0' and '9' takes ASCII digits only, where
// QChar::isDigit() would also accept the digits of other scripts.
bool isDigits(const QString& text, qsizetype shortest, qsizetype longest)
{
    if (text.size() < shortest || text.size() > longest)
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// The short public form of a device. Its role, owner, PIN and credential digests are left out on
// purpose of the callers, who send this to clients as it stands.
QJsonObject deviceRecord(const Device& device)
{
    return QJsonObject{{"id", device.id},
                       {"uniqueDeviceId", device.uniqueDeviceId},
                       {"deviceName", device.name},
                       {"deviceType", device.type}};
}

// Only the head of the document is read: "query GetMe { me { id } }" gives "GetMe". The fields
// asked for are never parsed, since each operation has a fixed answer. An anonymous query, or one
// that starts with a comment, gives an empty name, which graphQL() refuses.
QString operationName(const QString& query)
{
    static const QRegularExpression head(QStringLiteral("^\\s*(?:query|mutation)\\s+([A-Za-z_][A-Za-z0-9_]*)"));
    const QRegularExpressionMatch match = head.match(query);
    return match.hasMatch() ? match.captured(1) : QString();
}

// The operations this service knows, and what each needs of the caller.
const QStringList& accountOperations()
{
    // graphQL() admits a name found here or in deviceOperations() before it looks at the token.
    // "GetDeviceRestrictions" is served to accounts too but stands only in the other list, so the
    // two must be tested together.
    static const QStringList names{"GetMe", "CreateDevice", "UpdateFirebaseToken", "DeleteDevice",
                                   // a parent's view of the children's devices, and the restrictions written to them
                                   "GetChildDeviceIds", "GetChildDevices", "GetChildDevicesWithPermissionsQuery",
                                   "TriggerInstalledAppsSync", "TriggerPermissionSync", "TriggerDnsSync",
                                   "AddRestriction", "UpdateRestriction", "RemoveRestriction"};
    return names;
}

// Part of accountOperations(). asAccount() and asParentGrant() both use it to route these names to
// writeRestrictions(), each with its own rule for which devices may be written.
const QStringList& restrictionWrites()
{
    static const QStringList names{"AddRestriction", "UpdateRestriction", "RemoveRestriction"};
    return names;
}

// Inserting an undefined value into a QJsonObject leaves the key out. Turning it into null keeps
// the field in the answer, where a GraphQL client expects every field it asked for.
QJsonValue orNull(const QJsonValue& value)
{
    return value.isUndefined() ? QJsonValue(QJsonValue::Null) : value;
}

// A list of {"name", "value"} pairs with text values, as the service keeps metadata; null when the input
// holds none.
QJsonValue nameValues(const QJsonValue& input)
{
    // Only an input that is not an array gives null. An array always gives an array: entries
    // without a text name and a text value are dropped silently, so it may come out empty.
    if (!input.isArray())
        return QJsonValue::Null;
    QJsonArray list;
    for (const QJsonValue& entry : input.toArray())
        if (entry.toObject().value("name").isString() && entry.toObject().value("value").isString())
            list.append(QJsonObject{{"name", entry["name"]}, {"value", entry["value"]}});
    return list;
}

// Restricted items from a mutation's variables, in the form the restrictions' reads answer them; nothing
// when one does not fit the input type (a type or value that is not text, a mode, time or day of the
// wrong kind).
std::optional<QJsonArray> itemsFromInputs(const QJsonValue& value)
{
    // Accepts names such as "WEB" or "TIME_LIMIT" and refuses "web" and empty text. Because
    // toString() gives empty text for a number or a missing value, this one match also rejects a
    // value of the wrong kind.
    static const QRegularExpression enumName(QStringLiteral("^[A-Z][A-Z0-9_]*$"));
    QJsonArray items;
    // Absent items are valid and give an empty list, which is not the same as std::nullopt: the
    // caller turns the latter into an error, while the former adds a restriction with no items.
    if (value.isUndefined() || value.isNull())
        return items;
    if (!value.isArray())
        return std::nullopt;
    // Text, null and a missing key all count as "optional text"; a number, boolean, array or
    // object does not.
    const auto optionalText = [](const QJsonValue& v) { return v.isString() || v.isNull() || v.isUndefined(); };
    // One entry that does not fit refuses the whole list, so a restriction is never stored with
    // only part of the items that were sent.
    for (const QJsonValue& entry : value.toArray()) {
        const QJsonObject input = entry.toObject();
        if (!entry.isObject() || !enumName.match(input.value("type").toString()).hasMatch()
            || !input.value("value").isString() || !optionalText(input.value("blockingMode"))
            || (input.value("blockingMode").isString() && !enumName.match(input.value("blockingMode").toString()).hasMatch())
            || !optionalText(input.value("startTimestamp")) || !optionalText(input.value("name"))
            || !(input.value("duration").isDouble() || input.value("duration").isNull() || input.value("duration").isUndefined()))
            return std::nullopt;
        // toArray() gives an empty array for a missing or null "schedules", so such an item simply
        // gets an empty list.
        QJsonArray schedules;
        for (const QJsonValue& scheduleValue : input.value("schedules").toArray()) {
            const QJsonObject schedule = scheduleValue.toObject();
            QJsonArray days;
            for (const QJsonValue& day : schedule.value("daysOfWeek").toArray()) {
                // A day is held to the same form as a type: "MONDAY" passes, "Monday" refuses the
                // whole input.
                if (!enumName.match(day.toString()).hasMatch())
                    return std::nullopt;
                days.append(day);
            }
            schedules.append(QJsonObject{{"name", orNull(schedule.value("name"))},
                                         {"startTime", orNull(schedule.value("startTime"))},
                                         {"endTime", orNull(schedule.value("endTime"))},
                                         {"daysOfWeek", days},
                                         {"isEnabled", schedule.value("isEnabled").toBool(false)}});
        }
        // The id is always new and an id in the input is not read. An update that sends
        // "restrictedItems" therefore changes the ids of all the items, even of those whose
        // content stayed the same.
        items.append(QJsonObject{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)},
                                 {"type", input.value("type")},
                                 {"value", input.value("value")},
                                 {"blockingMode", orNull(input.value("blockingMode"))},
                                 {"startTimestamp", orNull(input.value("startTimestamp"))},
                                 {"duration", orNull(input.value("duration"))},
                                 {"name", orNull(input.value("name"))},
                                 {"metadata", nameValues(input.value("metadata"))},
                                 {"schedules", schedules}});
    }
    return items;
}

// A restriction as the restriction mutations answer it (their documents ask for less than the reads).
QJsonObject restrictionForMutation(const QJsonObject& row)
{
    // Leaves out each item's name, metadata and schedules, and the row's revision and metadata.
    // Those come only from restrictionsOf(), which sends the stored rows whole.
    QJsonArray items;
    for (const QJsonValue& item : row.value("restrictedItems").toArray())
        items.append(QJsonObject{{"id", item["id"]},
                                 {"type", item["type"]},
                                 {"value", item["value"]},
                                 {"blockingMode", item["blockingMode"]},
                                 {"startTimestamp", item["startTimestamp"]},
                                 {"duration", item["duration"]}});
    return QJsonObject{{"id", row["id"]}, {"featureId", row["featureId"]}, {"isEnable", row["isEnable"]}, {"restrictedItems", items}};
}

// These names are appended to deviceOperations(). A name added here without a branch of its own in
// asDevice() reaches the end of that method, where the report is acknowledged and not kept.
const QStringList& deviceReports()
{
    static const QStringList names{"UpdateDevicePermissionStatus", "UpdateDeviceDnsSettings",
                                   "UpdateDeviceInstalledApps",    "UpdateDeviceAppUsage",
                                   "UpdateDeviceSiteVisits",       "UpdateDeviceMetadata"};
    return names;
}

// The full set for a device's session: asDevice() refuses an operation that is not listed here,
// even when accountOperations() knows it.
const QStringList& deviceOperations()
{
    static const QStringList names = QStringList{"GetMe", "OrgIdentity", "OrgDeviceCheckIn", "GetDeviceRestrictions",
                                                 "UpdateFirebaseToken", "CreateAccessRequest", "DeviceAccessRequests"}
        + deviceReports();
    return names;
}

// A form's fields (application/x-www-form-urlencoded).
QUrlQuery formOf(const Request& request)
{
    // QUrlQuery does not read "+" as a space, so this is done on the raw bytes, before any
    // decoding. "Ann+Lee" becomes "Ann Lee", while a real plus arrives as "%2B" and is decoded
    // later by field().
    QByteArray body = request.body;
    body.replace('+', ' ');
    return QUrlQuery(QString::fromUtf8(body));
}

// A query item of the request as sent: split at "&" and at the first "=" only, then percent-decoded (the
// return address is itself an address with a query of its own).
QString queryItem(const Request& request, const QString& name)
{
    const qsizetype mark = request.target.indexOf('?');
    if (mark < 0)
        return {};
    for (const QByteArray& part : request.target.mid(mark + 1).split('&')) {
        const qsizetype equals = part.indexOf('=');
        QByteArray key = equals < 0 ? part : part.left(equals);
        QByteArray value = equals < 0 ? QByteArray() : part.mid(equals + 1);
        // The plus signs go before the percent-decoding; the other way round, a plus decoded from
        // "%2B" would turn into a space as well.
        key.replace('+', ' ');
        value.replace('+', ' ');
        // The first item of that name wins. A missing item and one without a value both give empty
        // text, so callers treat the two alike.
        if (QString::fromUtf8(QByteArray::fromPercentEncoding(key)) == name)
            return QString::fromUtf8(QByteArray::fromPercentEncoding(value));
    }
    return {};
}

// A field that is not in the form gives empty text, which is why the callers test for empty values
// and not for missing ones.
QString field(const QUrlQuery& form, const char* name)
{
    return form.queryItemValue(QString::fromLatin1(name), QUrl::FullyDecoded);
}

// A site's host as requests name it: lower case, without scheme, path, port or a leading "www.".
QString hostOf(QString text)
{
    text = text.trimmed().toLower();
    const qsizetype scheme = text.indexOf(QLatin1String("://"));
    if (scheme >= 0)
        text = text.mid(scheme + 3);
    static const QRegularExpression end(QStringLiteral("[/?#:]"));
    const qsizetype cut = text.indexOf(end);
    if (cut >= 0)
        text = text.left(cut);
    if (text.startsWith(QLatin1String("www.")))
        text = text.mid(4);
    return text;
}

// "kind" is fixed because asDevice() refuses a request of another kind. "decidedAt" stays null
// until decideAccessRequest() fills it in.
QJsonObject accessRequestToWire(const account_state::AccessRequest& request)
{
    return QJsonObject{{"id", request.id},
                       {"deviceId", request.deviceId},
                       {"kind", "SITE"},
                       {"host", request.host},
                       {"relatedHosts", QJsonArray::fromStringList(request.relatedHosts)},
                       {"blockReason", request.blockReason},
                       {"reason", request.reason},
                       {"state", request.state},
                       {"createdAt", request.createdAt},
                       {"decidedAt", request.decidedAt.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(request.decidedAt)}};
}

// Opens an approved request's site on its device: the first "custom_site_blocking" restriction loses the
// blocked sites that cover the host (the host or a domain above it) or, in allow-list mode, gains the
// host on its "allowed_urls". A changed row's revision, and the device's, move on.
void releaseHost(Device& device, const QString& host)
{
    // Qt's JSON containers are values, so a change has to be written back at each level: the
    // metadata into the row, the row into the array, and the array into the device.
    QJsonArray rows = device.restrictions;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QJsonObject row = rows.at(i).toObject();
        if (row.value("featureId").toString() != QLatin1String("custom_site_blocking"))
            continue;
        bool changed = false;
        QJsonArray metadata = row.value("metadata").toArray();
        // -1 means that the row has no "allowed_urls" entry yet, and one is then appended instead
        // of replaced.
        qsizetype allowedAt = -1;
        bool allowList = false;
        // The entries may come in any order, so all of them are read before the mode is acted on.
        for (qsizetype m = 0; m < metadata.size(); ++m) {
            const QString name = metadata.at(m).toObject().value("name").toString();
            allowList = allowList || (name == QLatin1String("site_block_mode")
                                      && metadata.at(m).toObject().value("value").toString() == QLatin1String("allowlist"));
            if (name == QLatin1String("allowed_urls"))
                allowedAt = m;
        }
        if (allowList) {
            // The allowed hosts are stored as JSON text inside a metadata value, so they are
            // parsed, extended and written back as text: ["a.org"] becomes ["a.org","b.org"]. Text
            // that cannot be parsed counts as an empty list.
            QJsonArray allowed = allowedAt < 0 ? QJsonArray{}
                                               : QJsonDocument::fromJson(metadata.at(allowedAt)["value"].toString().toUtf8()).array();
            // A host that is already listed leaves the row alone, so neither revision moves and
            // the device has nothing new to fetch.
            if (!allowed.contains(QJsonValue(host))) {
                allowed.append(host);
                const QJsonObject entry{{"name", "allowed_urls"},
                                        {"value", QString::fromUtf8(QJsonDocument(allowed).toJson(QJsonDocument::Compact))}};
                if (allowedAt < 0)
                    metadata.append(entry);
                else
                    metadata.replace(allowedAt, entry);
                row.insert("metadata", metadata);
                changed = true;
            }
        } else {
            QJsonArray kept;
            for (const QJsonValue& item : row.value("restrictedItems").toArray()) {
                // The stored value may be a whole address, so it goes through hostOf() like the
                // requested host did; otherwise the two could not be compared.
                const QString blocked = hostOf(item["value"].toString());
                // The dot before the suffix matters. A block on "example.com" covers
                // "news.example.com" but not "myexample.com", and a block on "news.example.com"
                // stays when "example.com" is released. Items of another type are kept.
                if (item["type"].toString() == QLatin1String("WEB") && !blocked.isEmpty()
                    && (host == blocked || host.endsWith(u'.' + blocked)))
                    changed = true;
                else
                    kept.append(item);
            }
            row.insert("restrictedItems", kept);
        }
        if (changed) {
            // A row without a revision counts as 0 and becomes 1. writeRestrictions() compares
            // this number with a caller's "ifRev", so it has to move with every change.
            row.insert("rev", row.value("rev").toInteger() + 1);
            rows.replace(i, row);
            device.restrictions = rows;
            // This is the number a device gets as "restrictionsRev" when it checks in, and through
            // which it can notice that its restrictions changed.
            ++device.revision;
        }
        return; // the first restriction of the feature decides
    }
}

// The parent's approval of a pending pairing code: the child's account, its supervision by the parent,
// and the child's device record (its session comes with the redeem that follows).
bool approveCode(State& state, const QString& code, const Account& parentAccount, qint64 now, QString* problem)
{
    // A copy: `parentAccount` may be an element of the list of accounts this adds to.
    const Account parent = parentAccount;
    // Points into the list of pairing codes. The appends below go to the accounts, supervisions
    // and devices, so the pointer stays valid to the end.
    PairingCode* pending = state.pairingCode(code.trimmed());
    // Only a pending code can be approved, so a second approval of the same code fails and cannot
    // make a second child.
    if (!pending || pending->state != QLatin1String("pending") || now >= pending->expiry) {
        *problem = QStringLiteral("There is no such code waiting. Codes last ten minutes: make a new one on the "
                                  "child's computer.");
        return false;
    }
    // The child's account has no email address and no password digest. It exists to own the device
    // and the supervision, and matches() refuses it as a way to sign in.
    const Account child{newId("child-"), {}, pending->childName, QStringLiteral("child"), {}, now};
    state.accounts.append(child);
    // The supervision counts as accepted from the start, and supervises() asks for exactly this
    // status before it lets the parent read or write.
    state.supervisions.append({parent.id, child.id, QStringLiteral("ACCEPTED")});
    Device device;
    // Each approval makes a new record, without a search for an earlier one of the same computer.
    // This differs from enrolRedeem(), which takes up the device it knows.
    device.id = newId("device-");
    device.uniqueDeviceId = pending->uniqueDeviceId;
    // A stand-by name, shown until pairingRedeem() receives the computer's own name.
    device.name = QStringLiteral("Mac");
    device.role = QStringLiteral("child");
    device.userId = child.id;
    // The PIN chosen on the child's computer moves from the code to the device as a digest;
    // delegate() checks against it from then on.
    device.lockPin = pending->lockPin;
    state.devices.append(device);
    // The state and the device id go together: once pairingRedeem() sees a code that is no longer
    // pending, it looks up the device by this id.
    pending->state = QStringLiteral("approved");
    pending->deviceId = device.id;
    pending->parentId = parent.id;
    return true;
}

} // namespace

// Holds the logic behind the routes, along with the few values that live only in memory. Those are
// lost at a restart, which clears the counts of wrong passwords and enrolment codes. The count of
// wrong PINs is kept on the Device record instead. Everything that must last goes through the
// store.
struct AccountServer::Handlers {
    AccountServer& server;
    // The mark this service's own pages put in their forms (a browser may send their posts with an opaque
    // origin); new with every start, so a page served by an earlier run is simply shown again.
    const QString formToken = account_secrets::newSecret();

    // Failures in a row and lock-outs, by the account they count on ("account:<id>"); kept, like the
    // wrong enrolment codes below, while the service runs (handlers run one at a time, on the server's thread).
    struct Failures {
        // Goes back to 0 when a lock-out starts, so it never holds the limit itself.
        int inARow = 0;
        qint64 lockedUntil = 0; // on the elapsed time line, in seconds; 0: not locked
    };
    QHash<QString, Failures> failures;

    // Measures with the elapsed clock, by default a steady one, so changing the computer's date
    // neither shortens nor stretches a lock-out. Fractions of a second are cut off.
    qint64 elapsedSeconds() const
    {
        return std::chrono::duration_cast<std::chrono::seconds>(server.m_options.elapsed()).count();
    }
    bool lockedOut(const QString& key) const
    {
        // constFind() looks without inserting, so asking about an account that never failed leaves
        // no entry behind. A lock that ran out needs no clean-up, since the comparison with the
        // clock ends it.
        const auto entry = failures.constFind(key);
        return entry != failures.cend() && entry->lockedUntil != 0 && elapsedSeconds() < entry->lockedUntil;
    }
    void failed(const QString& key, int limit, qint64 lockOutSeconds)
    {
        // operator[] makes a zeroed entry at the first failure, which the increment below relies
        // on.
        Failures& entry = failures[key];
        // With a limit of 3 and a lock-out of 60 seconds, the third failure at second 1000 stores
        // a count of 0 and a lock until 1060. Once that has passed, the full three tries are open
        // again.
        if (++entry.inARow >= limit)
            entry = Failures{0, elapsedSeconds() + lockOutSeconds};
    }
    // Removes the whole entry, so only failures without a success in between add up, and the table
    // does not keep accounts that are in order.
    void succeeded(const QString& key) { failures.remove(key); }

    // Wrong enrolment codes, counted in fixed windows that start with the first wrong code after the last
    // window ended; a right code leaves the count alone.
    struct EnrolmentGuesses {
        qint64 windowStart = 0; // on the elapsed time line, in seconds
        int count = 0;
    };
    // One count for all callers, because a wrong enrolment code belongs to no account that it
    // could be counted on.
    EnrolmentGuesses enrolmentGuesses;

    bool enrolmentWindowOpen() const { return elapsedSeconds() - enrolmentGuesses.windowStart < enrolmentWindowSeconds; }
    // Once the limit is reached, right codes are refused as well until the window ends. The count
    // need not be reset for that: an expired window makes this false.
    bool enrolmentLockedOut() const
    {
        return enrolmentGuesses.count >= wrongEnrolmentCodesBeforeLockOut && enrolmentWindowOpen();
    }
    void wrongEnrolmentCode()
    {
        // The test for 0 is needed for the very first wrong code. The start is still 0 then, and
        // on a clock that began recently that window would seem open and end too early.
        if (enrolmentGuesses.count == 0 || !enrolmentWindowOpen())
            enrolmentGuesses = EnrolmentGuesses{elapsedSeconds(), 0};
        ++enrolmentGuesses.count;
    }
    // Built on the id and not on the email address, and shared by signIn() and pair(), so wrong
    // passwords on either page count towards the same lock-out.
    static QString accountKey(const Account& account) { return QStringLiteral("account:") + account.id; }
    static QString tooManyAttempts() { return QStringLiteral("Too many sign-in attempts. Please wait a moment and try again."); }

    // Wall-clock seconds, used for the expiry times kept in the state: they have to mean the same
    // after a restart, which the elapsed clock cannot offer.
    qint64 now() const { return server.m_options.now().toSecsSinceEpoch(); }
    // The store is made in the AccountServer constructor after this object, so this may be called
    // from a running handler but not while Handlers is being constructed.
    account_state::Store& store() { return *server.m_store; }

    // Runs `decide` in a transaction and answers what it answered (500 when the state was not saved).
    Response transact(const std::function<Response(State&)>& decide)
    {
        Response response;
        QString problem;
        // When saving fails, the answer already decided is dropped, so no client receives a token
        // that the saved state does not know. Counts in `failures` and `enrolmentGuesses` are
        // outside the state and remain as the handler left them.
        if (!store().transact([&](State& state) { response = decide(state); }, &problem)) {
            server.m_options.log(QStringLiteral("vesk-account-service: %1").arg(problem));
            return saveFailed(problem);
        }
        return response;
    }

    // Makes a session and hands out its tokens, of which the state keeps only digests. A refresh
    // token is made only when `refreshToken` is not null: devices get one, an account's sign-in
    // does not. `kind` later decides in graphQL() between asAccount() and asDevice(). The
    // reference points into the list and holds until that list changes.
    Session& openSession(State& state, const QString& userId, const QString& deviceId, const QString& kind,
                         QString* accessToken, QString* refreshToken)
    {
        // Sessions that ended or can no longer be used or renewed are forgotten.
        state.sessions.removeIf([this](const Session& s) {
            // A session whose access token ran out is kept as long as its refresh token still
            // works; removing it would force a device that was merely offline to pair or enrol
            // again.
            return s.ended || (now() >= s.accessExpiry && (s.refreshDigest.isEmpty() || now() >= s.refreshExpiry));
        });
        // One live session per device: a new pairing or enrolment ends the one before.
        if (!deviceId.isEmpty())
            for (Session& earlier : state.sessions)
                if (earlier.deviceId == deviceId)
                    earlier.ended = true;
        *accessToken = account_secrets::newSecret();
        // Earlier sessions of the device are only marked as ended above and drop out of the list
        // at the next call. An account session has an empty device id and ends no other, so a
        // person can be signed in several times at once.
        Session session;
        session.accessDigest = account_secrets::secretDigest(*accessToken);
        session.userId = userId;
        session.deviceId = deviceId;
        session.kind = kind;
        if (refreshToken) {
            *refreshToken = account_secrets::newSecret();
            // The two lifetimes are separate: the access token is the one sent with each request,
            // and refresh() replaces both before the refresh token runs out.
            session.refreshDigest = account_secrets::secretDigest(*refreshToken);
            session.accessExpiry = now() + deviceAccessSeconds;
            session.refreshExpiry = now() + deviceRefreshSeconds;
        } else {
            // Without a refresh token the session cannot be renewed, so the person signs in again
            // when this time is up.
            session.accessExpiry = now() + accountSessionSeconds;
        }
        state.sessions.append(session);
        return state.sessions.last();
    }

    // ---- Pages ------------------------------------------------------------------------------------

    // The return address of a sign-in, when it is one of the application's.
    std::optional<QUrl> callbackAddress(const QString& returnUrl) const
    {
        // In strict mode a malformed address is invalid and is not repaired into something else.
        const QUrl callback(returnUrl, QUrl::StrictMode);
        // signIn() appends the new token to this address, so one with another scheme, such as a
        // web page's, must not get through. A relative address has no scheme and is refused too.
        if (returnUrl.isEmpty() || !callback.isValid() || callback.isRelative()
            || callback.scheme().compare(server.m_options.callbackScheme, Qt::CaseInsensitive) != 0)
            return std::nullopt;
        return callback;
    }

    Response signInPage(const Request& request)
    {
        const QString returnUrl = queryItem(request, QStringLiteral("returnUrl"));
        // Tested here so that the notice appears before anything is typed. signIn() repeats the
        // test, because it takes the address from the posted form and not from this request.
        if (!callbackAddress(returnUrl))
            return htmlAnswer(400, account_pages::notice(
                                       QStringLiteral("Sign in from the application"),
                                       QStringLiteral("This page signs in to Vesk Redav on this computer. Open it "
                                                      "from the application's Sign in button.")));
        return htmlAnswer(200, account_pages::signIn(formToken, returnUrl));
    }

    // A form posted with an opaque origin is taken only when it carries the mark of this service's pages.
    bool formOfOwnPage(const Request& request, const QUrlQuery& form) const
    {
        // An Origin header other than the literal "null" passes here; judging those is left to the
        // setting the two form routes are registered with. The mark is compared only for an opaque
        // origin, where the header says nothing about the sender.
        return request.header("Origin") != "null"
            || account_secrets::sameBytes(field(form, "form").toUtf8(), formToken.toUtf8());
    }

    static Response foreignForm()
    {
        return htmlAnswer(403, account_pages::notice(QStringLiteral("Not sent from this service's page"),
                                                     QStringLiteral("This form did not come from the local account "
                                                                    "service's own page. Open the page again and "
                                                                    "send it from there.")));
    }

    // Serves both buttons of the page: "create" makes an account and signs in at once, "sign-in"
    // checks an existing one. Input errors show the form again, and a success sends the browser
    // back to the application with a new token.
    Response signIn(const Request& request)
    {
        const QUrlQuery form = formOf(request);
        if (!formOfOwnPage(request, form))
            return foreignForm();
        const QString returnUrl = field(form, "returnUrl");
        const std::optional<QUrl> callback = callbackAddress(returnUrl);
        if (!callback)
            return htmlAnswer(400, account_pages::notice(QStringLiteral("Sign in from the application"),
                                                         QStringLiteral("This sign-in has no way back to the "
                                                                        "application. Start it again from the "
                                                                        "application's Sign in button.")));
        const QString email = field(form, "email").trimmed().toLower();
        const QString password = field(form, "password");
        const QString action = field(form, "action");
        const bool creating = action == QLatin1String("create");
        // Shows the form with the address and a message filled in. The password is not handed
        // back, so it has to be typed again.
        const auto again = [&](int status, const QString& message) {
            return htmlAnswer(status, account_pages::signIn(formToken, returnUrl, email, message));
        };
        if (!looksLikeEmail(email))
            return again(400, QStringLiteral("Enter an email address, such as name@example.com."));
        if (password.isEmpty() || password.size() > longestPassword)
            return again(400, QStringLiteral("Enter your password."));
        if (creating && password.size() < shortestPassword)
            return again(400, QStringLiteral("Choose a password of at least %1 characters.").arg(shortestPassword));
        // simplified() trims the ends and joins runs of white space before the length is measured.
        // An empty name is allowed and gets its default below.
        QString name = field(form, "name").simplified();
        if (name.size() > longestName)
            return again(400, QStringLiteral("Keep the name to %1 characters.").arg(longestName));
        // A missing or unknown action must not fall through to the sign-in branch, so anything but
        // the two known words is refused here.
        if (!creating && action != QLatin1String("sign-in"))
            return again(400, QStringLiteral("Choose Sign in or Create account."));

        // The password's digest is made before the lock is taken: it is the slow part.
        const account_state::PasswordDigest newDigest =
            creating ? digestOf(password, server.m_options.passwordIterations) : account_state::PasswordDigest{};
        // The check of an existing password still runs inside the transaction, since the stored
        // digest is only known there. For a sign-in `newDigest` is left unset and is not used.
        return transact([&](State& state) -> Response {
            Account* account = state.accountByEmail(email);
            if (creating) {
                // The test for an existing address and the append happen in the same transaction,
                // so they judge the same list and one address cannot get two accounts here.
                if (account)
                    return again(409, QStringLiteral("There is already an account with this email address. "
                                                     "Sign in instead."));
                state.accounts.append(Account{newId("user-"), email, name.isEmpty() ? email.section(u'@', 0, 0) : name,
                                              QStringLiteral("person"), newDigest, now()});
                // Taken after the append, when the element has its place in the list. Only the
                // sessions change from here on, so the pointer stays valid.
                account = &state.accounts.last();
                server.m_options.log(QStringLiteral("vesk-account-service: a new account for %1").arg(email));
            } else if (account && lockedOut(accountKey(*account))) {
                // Comes before the password is checked, so during a lock-out even the right
                // password is refused and no hash is computed.
                return again(429, tooManyAttempts());
            } else if (!account || !matches(password, account->password)) {
                // Only a known account can be counted on. An unknown address gets the same message
                // and status as a wrong password, so the answer does not say which of the two was
                // wrong.
                if (account)
                    failed(accountKey(*account), wrongPasswordsBeforeLockOut, passwordLockOutSeconds);
                return again(401, QStringLiteral("The email address or the password is not right."));
            } else {
                succeeded(accountKey(*account));
            }
            QString token;
            // The empty device id and the null refresh pointer make this an account session with a
            // single token.
            openSession(state, account->id, {}, QStringLiteral("account"), &token, nullptr);
            QUrl back = *callback;
            // Starts from the query that is already there, so the application's own items survive:
            // "app:/back?x=1" becomes "app:/back?x=1&token=...".
            QUrlQuery query(back);
            query.addQueryItem(QStringLiteral("token"), token);
            back.setQuery(query);
            // Status 303 makes the browser fetch the new address with GET instead of posting the
            // form again. The page in the body carries a link to the same address for a browser
            // that does not follow it.
            Response response = htmlAnswer(303, account_pages::notice(QStringLiteral("Signed in"),
                                                                      QStringLiteral("Return to the application."),
                                                                      back.toString(QUrl::FullyEncoded),
                                                                      QStringLiteral("Open Vesk Redav")));
            response.headers.append({QByteArrayLiteral("Location"), back.toEncoded()});
            // The answer contains the token in its Location header, so no cache may keep it.
            response.headers.append({QByteArrayLiteral("Cache-Control"), QByteArrayLiteral("no-store")});
            return response;
        });
    }

    // Only fills the code into the form. Whether it exists is not looked up here, so the page
    // looks the same for a right and a wrong code.
    Response pairPage(const Request& request)
    {
        return htmlAnswer(200, account_pages::pair(formToken, queryItem(request, QStringLiteral("code"))));
    }

    // Approves a child's computer with the parent's email address and password. No session is
    // opened: the password is asked for with each approval, and the child's computer learns of it
    // when it next polls pairingRedeem().
    Response pair(const Request& request)
    {
        const QUrlQuery form = formOf(request);
        if (!formOfOwnPage(request, form))
            return foreignForm();
        // Codes are made in capitals, so "abcd-2345" typed by hand becomes "ABCD-2345" before it
        // is looked up.
        const QString code = field(form, "code").trimmed().toUpper();
        const QString email = field(form, "email").trimmed().toLower();
        const QString password = field(form, "password");
        return transact([&](State& state) -> Response {
            Account* parent = state.accountByEmail(email);
            if (parent && lockedOut(accountKey(*parent)))
                return htmlAnswer(429, account_pages::pair(formToken, code, email, tooManyAttempts()));
            // The conditions run from cheap to slow: an unknown address, an account that is not a
            // person's and an overlong password are refused before the hash is computed. All of
            // them get the same message.
            if (!parent || parent->kind != QLatin1String("person") || password.size() > longestPassword
                || !matches(password, parent->password)) {
                if (parent)
                    failed(accountKey(*parent), wrongPasswordsBeforeLockOut, passwordLockOutSeconds);
                return htmlAnswer(401, account_pages::pair(formToken, code, email,
                                                           QStringLiteral("The email address or the password is not right.")));
            }
            QString problem;
            if (!approve(state, code, *parent, &problem)) {
                // A wrong or expired code counts like a wrong password, which limits how many
                // codes can be tried from one account. An expired code typed in good faith counts
                // as well.
                failed(accountKey(*parent), wrongPasswordsBeforeLockOut, passwordLockOutSeconds);
                return htmlAnswer(400, account_pages::pair(formToken, code, email, problem));
            }
            succeeded(accountKey(*parent));
            return htmlAnswer(200, account_pages::notice(QStringLiteral("Approved"),
                                                         QStringLiteral("The child's computer is paired with your "
                                                                        "account. It goes on by itself.")));
        });
    }

    // Supplies the service's clock to approveCode(), which takes the time as an argument because
    // account_admin::approvePairing() uses it without a running server.
    bool approve(State& state, const QString& code, const Account& parent, QString* problem)
    {
        return approveCode(state, code, parent, now(), problem);
    }

    // ---- REST -------------------------------------------------------------------------------------

    Response refresh(const Request& request)
    {
        // A body that is not valid JSON parses to an empty object, so it ends in the same 400 as a
        // missing token.
        const QString token = QJsonDocument::fromJson(request.body).object().value("refresh_token").toString();
        if (token.isEmpty())
            return restError(400, QStringLiteral("invalid_request"));
        // The state never holds a token itself, so the search compares digests. This one is
        // computed once, outside the transaction.
        const QString digest = account_secrets::secretDigest(token);
        return transact([&](State& state) -> Response {
            for (Session& session : state.sessions) {
                if (session.spentRefreshDigests.contains(digest)) {
                    // A refresh token used twice: someone else holds a copy. The session ends.
                    session.ended = true;
                    return restError(401, QStringLiteral("refresh_reused"));
                }
                // An account session has an empty refresh digest, which sameDigest() never
                // matches, so such sessions are passed over here.
                if (!sameDigest(session.refreshDigest, digest))
                    continue;
                // This comes before the test for an ended session, so a device that was removed
                // gets "device_removed" and can tell this apart from a token that merely ran out,
                // for as long as its ended session is still in the list.
                const Device* device = state.device(session.deviceId);
                if (!device || device->revoked) {
                    session.ended = true;
                    return jsonAnswer(401, QJsonObject{{"error", "invalid_grant"}, {"reason", "device_removed"}});
                }
                if (session.ended || now() >= session.refreshExpiry)
                    return restError(401, QStringLiteral("invalid_grant"));
                // Both tokens are exchanged together. The old access token stops working at once,
                // even with time left, because its digest is overwritten below.
                const QString access = account_secrets::newSecret();
                const QString renewed = account_secrets::newSecret();
                // The spent tokens a reuse is recognised by: the recent ones (an older one is refused all
                // the same, as unknown).
                session.spentRefreshDigests.append(session.refreshDigest);
                // Cut after the append, so the list never holds more than the limit and the digest
                // just spent is always among those kept.
                if (session.spentRefreshDigests.size() > spentRefreshTokensKept)
                    session.spentRefreshDigests.removeFirst();
                session.accessDigest = account_secrets::secretDigest(access);
                session.refreshDigest = account_secrets::secretDigest(renewed);
                // Both times count from now and not from the pairing, so a device that renews
                // regularly stays signed in without an end date.
                session.accessExpiry = now() + deviceAccessSeconds;
                session.refreshExpiry = now() + deviceRefreshSeconds;
                return jsonAnswer(200, QJsonObject{{"token", access},
                                                   {"refresh_token", renewed},
                                                   {"expires_in", deviceAccessSeconds},
                                                   {"refresh_expires_in", deviceRefreshSeconds}});
            }
            return restError(401, QStringLiteral("invalid_grant"));
        });
    }

    // The first step of pairing, called by the child's computer. It returns a code that the parent
    // types or opens as a link, and a secret that only this computer holds and with which it later
    // asks pairingRedeem() for the outcome.
    Response deviceCode(const Request& request)
    {
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        // A missing key or a value that is not text reads as empty text, so the comparisons below
        // also reject the wrong JSON type.
        const auto text = [&](const char* key) { return body.value(QLatin1String(key)).toString(); };
        if (text("client_id") != QLatin1String("VeskRuzav-macos") || text("pairing_type") != QLatin1String("child")
            || text("device_type") != QLatin1String("MAC") || text("unique_device_id").isEmpty()
            || text("child_name").trimmed().isEmpty() || text("child_name").size() > longestName)
            return restError(400, QStringLiteral("invalid_request"));
        // Has a code of its own, apart from "invalid_request", so that the client can point to the
        // PIN field.
        if (!isDigits(text("lock_pin"), 6, 10))
            return restError(400, QStringLiteral("invalid_lock_pin"));
        // The slow hash runs before the transaction, so the state is not held meanwhile. The PIN
        // itself is not stored.
        const account_state::PasswordDigest pin = digestOf(text("lock_pin"), server.m_options.passwordIterations);
        return transact([&](State& state) -> Response {
            // A new code for the same computer replaces the pending ones.
            for (PairingCode& earlier : state.pairingCodes)
                if (earlier.uniqueDeviceId == text("unique_device_id") && earlier.state == QLatin1String("pending"))
                    earlier.state = QStringLiteral("superseded");
            // Codes long past are forgotten.
            state.pairingCodes.removeIf([this](const PairingCode& c) { return c.expiry + 86400 < now(); });
            // Codes in any state count as taken, for as long as they are remembered. A new code
            // thus cannot be mistaken for an older one that was superseded or redeemed.
            QString code = newCode();
            while (state.pairingCode(code))
                code = newCode();
            // The code is shown on a screen and typed elsewhere, so knowing it must not be enough
            // to collect the tokens. Redeeming also takes this secret, of which the state keeps a
            // digest.
            const QString mint = account_secrets::newSecret();
            // The values are given by position, so a member added in the middle of PairingCode has
            // to be added here at the same place.
            state.pairingCodes.append(PairingCode{code, account_secrets::secretDigest(mint), text("unique_device_id"),
                                                  text("child_name").trimmed(), pin, now() + pairingCodeSeconds,
                                                  QStringLiteral("pending"), {}, {}, 0});
            // The address leads to pairPage() with the code filled in, for example
            // "pair?code=ABCD-2345" under the service's root, so the parent does not have to type
            // it.
            return jsonAnswer(200, QJsonObject{{"code", code},
                                               {"verification_url",
                                                server.rootAddress().resolved(QUrl("pair?code=" + code)).toString()},
                                               {"expires_in", pairingCodeSeconds},
                                               {"mint_secret", mint},
                                               {"interval", pairingPollSeconds}});
        });
    }

    // Called again and again by the child's computer until the parent has decided. A pending code
    // gives 202, and an approved one gives the session and the pairing credential exactly once.
    // Any other state ends the polling with an error.
    Response pairingRedeem(const Request& request)
    {
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        const auto text = [&](const char* key) { return body.value(QLatin1String(key)).toString(); };
        if (text("client_id") != QLatin1String("VeskRuzav-macos") || text("device_type") != QLatin1String("MAC")
            || text("code").isEmpty() || text("unique_device_id").isEmpty() || !body.value("device_name").isString())
            return restError(400, QStringLiteral("invalid_request"));
        return transact([&](State& state) -> Response {
            PairingCode* code = state.pairingCode(text("code"));
            // An unknown code, a wrong secret and another computer's id all get the same answer,
            // so it does not reveal whether a code exists.
            if (!code || !sameDigest(code->mintDigest, account_secrets::secretDigest(text("mint_secret")))
                || code->uniqueDeviceId != text("unique_device_id"))
                return restError(403, QStringLiteral("access_denied"));
            if (code->state == QLatin1String("superseded"))
                return restError(409, QStringLiteral("superseded"));
            // The expiry applies to an approved code as well: if the computer does not come back
            // in time, the approval lapses and pairing starts over.
            if (code->state == QLatin1String("redeemed") || now() >= code->expiry)
                return restError(401, QStringLiteral("expired_token"));
            // Reached only with the right secret and an unexpired code, so refused calls are not
            // counted.
            ++code->polls;
            if (code->state == QLatin1String("pending"))
                return restError(202, QStringLiteral("authorization_pending"));
            Device* device = state.device(code->deviceId);
            // The device may have been deleted between the approval and this call. The client gets
            // the answer for an expired code, which makes it begin again.
            if (!device)
                return restError(401, QStringLiteral("expired_token"));
            // A blank name leaves the name that approveCode() gave.
            if (!text("device_name").trimmed().isEmpty())
                device->name = text("device_name").trimmed().left(longestName);
            // A second kind of secret, apart from the session's tokens: together with the PIN it
            // lets delegate() grant a parent's rights on this device.
            const QString credential = account_secrets::newSecret();
            device->credentialDigest = account_secrets::secretDigest(credential);
            device->revoked = false;
            // From here on the code is spent, and the next poll gets "expired_token". Should
            // saving fail, the tokens made here are not sent either.
            code->state = QStringLiteral("redeemed");
            QString access;
            QString refreshToken;
            // Changes only the list of sessions, so `device` and `code`, which point into other
            // lists, can still be used below.
            openSession(state, device->userId, device->id, QStringLiteral("child"), &access, &refreshToken);
            const Account* child = state.account(device->userId);
            return jsonAnswer(200, QJsonObject{{"mode", "child"},
                                               {"token", access},
                                               {"refresh_token", refreshToken},
                                               {"expires_in", deviceAccessSeconds},
                                               {"refresh_expires_in", deviceRefreshSeconds},
                                               {"pairing_credential", credential},
                                               {"user", QJsonObject{{"id", device->userId},
                                                                    {"name", child ? child->name : code->childName}}},
                                               {"device", QJsonObject{{"id", device->id}, {"name", device->name}}}});
        });
    }

    // Lets a parent act at the child's computer. The pairing credential shows which computer is
    // asking, and the PIN shows that the parent is there; together they buy a short-lived token
    // that asParentGrant() honours for this one device.
    Response delegate(const Request& request)
    {
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        const auto text = [&](const char* key) { return body.value(QLatin1String(key)).toString(); };
        // The PIN is capped before it reaches the hash. Its exact form is not tested here, since a
        // PIN of the wrong form fails the comparison anyway.
        if (text("deviceId").isEmpty() || text("pairingCredential").isEmpty() || text("lockPin").isEmpty()
            || text("lockPin").size() > 64)
            return restError(400, QStringLiteral("invalid_request"));
        return transact([&](State& state) -> Response {
            Device* device = state.device(text("deviceId"));
            // An unknown device, one that is not a child's, a revoked one and a wrong credential
            // give one and the same answer. None of them counts as a wrong PIN, so nobody without
            // the credential can lock the parent out.
            if (!device || device->role != QLatin1String("child") || device->revoked
                || !sameDigest(device->credentialDigest, account_secrets::secretDigest(text("pairingCredential"))))
                return restError(403, QStringLiteral("invalid_credential"));
            // Tested before the PIN, so the right PIN is refused too while the lock lasts. The
            // time is on the wall clock because it is kept on the device's record.
            if (now() < device->lockedUntil)
                return restError(429, QStringLiteral("rate_limited"));
            if (!matches(text("lockPin"), device->lockPin)) {
                // With a limit of 3, the third wrong PIN starts the lock and is answered 429
                // instead of 401. The count returns to 0, so the full number of tries is open
                // again afterwards.
                if (++device->wrongPins >= wrongPinsBeforeLockOut) {
                    device->wrongPins = 0;
                    device->lockedUntil = now() + pinLockOutSeconds;
                    return restError(429, QStringLiteral("rate_limited"));
                }
                return restError(401, QStringLiteral("wrong_pin"));
            }
            // A right PIN clears the count, so only wrong PINs in a row lead to a lock-out.
            device->wrongPins = 0;
            const QString token = account_secrets::newSecret();
            // Old grants are swept out here, when a new one is made. Until then they do no harm to
            // the result, because graphQL() compares the expiry of a grant itself.
            state.grants.removeIf([this](const account_state::Grant& g) { return g.expiry < now(); });
            state.grants.append({account_secrets::secretDigest(token), device->id, now() + parentGrantSeconds});
            return jsonAnswer(200, QJsonObject{{"token", token}, {"expires_in", parentGrantSeconds}});
        });
    }

    // Shows which organisation a code belongs to before the person commits to joining. It only
    // reads the state, so it needs no transaction, and a right code is not used up by it.
    Response enrolPreview(const Request& request)
    {
        if (request.query.hasQueryItem(QStringLiteral("t")))
            return restError(404, QStringLiteral("invalid_code")); // no link tokens here: codes only
        const QString code = queryItem(request, QStringLiteral("code")).trimmed().toUpper();
        if (code.isEmpty())
            return restError(400, QStringLiteral("invalid_request"));
        if (enrolmentLockedOut())
            return restError(429, QStringLiteral("rate_limited"));
        const std::optional<State> state = store().read();
        if (!state)
            return saveFailed(QStringLiteral("the state cannot be read"));
        // A code is looked for in every organisation and has to match in full after trimming and
        // upper-casing.
        for (const account_state::Organisation& organisation : state->organisations)
            if (organisation.codes.contains(code)) {
                // Seven days from the moment of the call. The date is not stored with the code, so
                // every preview moves it on.
                return jsonAnswer(200, QJsonObject{{"org", QJsonObject{{"name", organisation.name}}},
                                                   {"kind", "code"},
                                                   {"expiresAt", server.m_options.now().addDays(7).toUTC().toString(Qt::ISODate)}});
            }
        // Counted together with the wrong codes of enrolRedeem(), so switching between the two
        // calls does not give extra tries.
        wrongEnrolmentCode();
        return restError(404, QStringLiteral("invalid_code"));
    }

    // Enrols a computer in an organisation by its code. It settles the person and the device
    // record, then opens a session of kind "organisation". The code stays valid, so many devices
    // can use the same one.
    Response enrolRedeem(const Request& request)
    {
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        const auto text = [&](const char* key) { return body.value(QLatin1String(key)).toString(); };
        const QJsonObject personInput = body.value("person").toObject();
        // Mirrors enrolPreview(): a link token is answered as an unknown code and is not counted
        // as a wrong guess.
        if (body.contains("token"))
            return restError(404, QStringLiteral("invalid_code"));
        if (!body.value("code").isString() || text("client_id") != QLatin1String("VeskRuzav-app-enroll")
            || text("unique_device_id").isEmpty() || !body.value("device_name").isString()
            || text("device_type") != QLatin1String("MAC") || !body.value("app_version").isString()
            || !body.value("person").isObject())
            return restError(400, QStringLiteral("invalid_request"));
        const QString code = text("code").trimmed().toUpper();
        // Asked before the transaction, so calls during a lock-out cost neither a lookup nor a
        // save.
        if (enrolmentLockedOut())
            return restError(429, QStringLiteral("rate_limited"));
        return transact([&](State& state) -> Response {
            account_state::Organisation* organisation = state.organisationByCode(code);
            if (!organisation) {
                wrongEnrolmentCode();
                return restError(404, QStringLiteral("invalid_code"));
            }
            // A copy, so the rest of the method does not depend on where the person sits in the
            // organisation's list.
            account_state::Person person;
            // There are two ways to say who uses the computer: the id of a person already listed,
            // or a name, which adds a new person. A name is not looked up, so giving the same one
            // twice makes two entries.
            if (personInput.value("personId").isString()) {
                const QString id = personInput.value("personId").toString();
                const auto found = std::find_if(organisation->people.cbegin(), organisation->people.cend(),
                                                [&](const account_state::Person& p) { return p.id == id; });
                if (found == organisation->people.cend())
                    return restError(403, QStringLiteral("person_not_in_org"));
                person = *found;
            } else {
                const QString name = personInput.value("name").toString().simplified();
                // This return and the ones above it come before the first change to the state, so
                // a refused call leaves the organisation as it was.
                if (name.isEmpty() || name.size() > longestName)
                    return restError(400, QStringLiteral("invalid_request"));
                person = account_state::Person{newId("person-"), name};
                organisation->people.append(person);
            }
            Device* device = nullptr;
            // A computer enrolled before in the same organisation keeps its record and with it its
            // restrictions. Records of the same computer as a child's or in another organisation
            // are left alone.
            for (Device& candidate : state.devices)
                if (candidate.uniqueDeviceId == text("unique_device_id") && candidate.role == QLatin1String("fleet")
                    && candidate.organisationId == organisation->id)
                    device = &candidate;
            if (!device) {
                Device added;
                added.id = newId("device-");
                added.uniqueDeviceId = text("unique_device_id");
                added.role = QStringLiteral("fleet");
                added.organisationId = organisation->id;
                state.devices.append(added);
                // Fetched after the append, since growing the list may move its elements.
                device = &state.devices.last();
            }
            device->name = text("device_name").trimmed().left(longestName);
            // The record follows the person of the latest enrolment, so a computer handed on to a
            // colleague changes its owner here.
            device->userId = person.id;
            // A computer that was revoked works again once it is enrolled with a valid code.
            device->revoked = false;
            QString access;
            QString refreshToken;
            // Also ends any earlier session of this device, so tokens handed out by a previous
            // enrolment stop working.
            openSession(state, person.id, device->id, QStringLiteral("organisation"), &access, &refreshToken);
            return jsonAnswer(200, QJsonObject{{"token", access},
                                               {"refresh_token", refreshToken},
                                               {"expires_in", deviceAccessSeconds},
                                               {"refresh_expires_in", deviceRefreshSeconds},
                                               {"org", QJsonObject{{"id", organisation->id}, {"name", organisation->name}}},
                                               {"person", QJsonObject{{"id", person.id}, {"name", person.name}}},
                                               {"device", QJsonObject{{"id", device->id},
                                                                      {"uniqueDeviceId", device->uniqueDeviceId}}},
                                               {"fleet_ref", "fleet-" + organisation->id}});
        });
    }

    // ---- GraphQL ----------------------------------------------------------------------------------

    Response graphQL(const Request& request)
    {
        // A body that is not valid JSON gives an empty object and so an empty operation name,
        // which ends in "Unknown operation".
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        const QString operation = operationName(body.value("query").toString());
        const QJsonObject variables = body.value("variables").toObject();
        // Comes before the token is looked at, so an unknown operation gives 400 to everyone,
        // signed in or not.
        if (operation.isEmpty() || !(accountOperations().contains(operation) || deviceOperations().contains(operation)))
            return jsonAnswer(400, QJsonObject{{"errors", QJsonArray{errorEntry(
                                                              operation.isEmpty()
                                                                  ? QStringLiteral("Unknown operation")
                                                                  : QStringLiteral("The local account service does not "
                                                                                   "serve %1").arg(operation),
                                                              QStringLiteral("GRAPHQL_VALIDATION_FAILED"))}}});
        const QByteArray authorization = request.header("Authorization");
        // "Bearer " has seven characters, so a header of that length or shorter carries no token.
        // The comparison of the scheme is case-sensitive.
        if (!authorization.startsWith("Bearer ") || authorization.size() <= 7)
            return unauthorized();
        const QString digest = account_secrets::secretDigest(QString::fromUtf8(authorization.mid(7)));
        // Reads run in a transaction as well, because the three methods below take a State that
        // they may change, and which operation writes is known only there.
        return transact([&](State& state) -> Response {
            // Sessions are searched first, then grants. A token that has expired, or whose session
            // has ended, matches nothing and falls through to the 401 at the end.
            for (Session& session : state.sessions)
                if (!session.ended && now() < session.accessExpiry && sameDigest(session.accessDigest, digest))
                    return session.kind == QLatin1String("account") ? asAccount(state, session, operation, variables)
                                                                    : asDevice(state, session, operation, variables);
            // A grant is tied to a device and not to a person, so it gets a method of its own with
            // far fewer rights than an account.
            for (const account_state::Grant& grant : state.grants)
                if (now() < grant.expiry && sameDigest(grant.tokenDigest, digest))
                    return asParentGrant(state, grant, operation, variables);
            return unauthorized();
        });
    }

    // Serves a person who signed in on the page. The branches cover the person's own devices
    // first, then the children's devices the person supervises; each checks ownership itself,
    // because the session alone says nothing about a device id in the variables.
    Response asAccount(State& state, const Session& session, const QString& operation, const QJsonObject& variables)
    {
        const Account* account = state.account(session.userId);
        if (!account)
            return unauthorized();
        const QString uniqueDeviceId = variables.value("uniqueDeviceId").toString();
        // Finds a device only if it belongs to this account and has the role "personal". The empty
        // id is ruled out so that a missing variable cannot match a record without an id.
        const auto ownDevice = [&](const QString& wanted) -> Device* {
            for (Device& device : state.devices)
                if (device.role == QLatin1String("personal") && device.userId == account->id
                    && !wanted.isEmpty() && device.uniqueDeviceId == wanted)
                    return &device;
            return nullptr;
        };
        if (operation == QLatin1String("CreateDevice")) {
            if (uniqueDeviceId.isEmpty() || !variables.value("deviceName").isString()
                || !variables.value("deviceType").isString())
                return graphQLError(QStringLiteral("Invalid device"), QStringLiteral("BAD_USER_INPUT"));
            // Creating is repeatable: the same computer signing in again gets its old record back,
            // with name and type brought up to date.
            Device* device = ownDevice(uniqueDeviceId);
            if (!device) {
                Device added;
                added.id = newId("device-");
                added.uniqueDeviceId = uniqueDeviceId;
                added.role = QStringLiteral("personal");
                added.userId = account->id;
                state.devices.append(added);
                device = &state.devices.last();
            }
            device->name = variables.value("deviceName").toString().left(longestName);
            // The type is text from the client and is cut to 16 characters, so the state cannot
            // grow through it.
            device->type = variables.value("deviceType").toString().left(16);
            return graphQLData(QJsonObject{{"createDevice", deviceRecord(*device)}});
        }
        if (operation == QLatin1String("UpdateFirebaseToken")) {
            const Device* device = ownDevice(uniqueDeviceId);
            // The device is checked before the token, so an unknown device is reported as such
            // even when the token is missing too.
            if (!device)
                return graphQLError(QStringLiteral("Device not found for this user"), QStringLiteral("NOT_FOUND"));
            if (!variables.value("firebaseToken").isString())
                return graphQLError(QStringLiteral("Variable \"$firebaseToken\" was not provided."),
                                    QStringLiteral("BAD_USER_INPUT"));
            // There are no push messages here: the token is not kept.
            return graphQLData(QJsonObject{{"updateFirebaseToken", deviceRecord(*device)}});
        }
        if (operation == QLatin1String("DeleteDevice")) {
            const QString id = variables.value("id").toString();
            // All three conditions have to hold, so a child's or an organisation's device cannot
            // be removed this way, whatever id is sent. A child's device goes through
            // asParentGrant().
            const qsizetype removed = state.devices.removeIf([&](const Device& device) {
                return device.id == id && device.role == QLatin1String("personal") && device.userId == account->id;
            });
            if (removed == 0)
                return graphQLError(QStringLiteral("Device not found for this user"), QStringLiteral("NOT_FOUND"));
            return graphQLData(QJsonObject{{"deleteDevice", true}});
        }
        // The prefix covers "GetChildDeviceIds", "GetChildDevices" and
        // "GetChildDevicesWithPermissionsQuery"; childDevices() tells them apart.
        if (operation.startsWith(QLatin1String("GetChildDevice")))
            return childDevices(state, *account, operation);
        if (operation.startsWith(QLatin1String("Trigger"))) {
            // Someone else's device and one that does not exist get the same answer. The success
            // below confirms only that the request was understood, as nothing is sent or stored.
            if (!supervises(state, account->id, variables.value("deviceId").toString()))
                return graphQLError(QStringLiteral("Device not found for this user"), QStringLiteral("NOT_FOUND"));
            // There is no push channel to the device here: it sends its reports at its next check-in.
            return graphQLData(QJsonObject{{operation.at(0).toLower() + operation.mid(1),
                                            QJsonObject{{"success", true}, {"message", "Sync requested"}, {"error", QJsonValue::Null}}}});
        }
        // Passes the rule on instead of testing here, because the call can name several devices
        // and each has to be judged.
        if (restrictionWrites().contains(operation))
            return writeRestrictions(state, operation, variables, [&](const QString& deviceId) {
                return supervises(state, account->id, deviceId);
            });
        if (operation == QLatin1String("GetDeviceRestrictions")) {
            const Device* device = state.device(variables.value("deviceId").toString());
            // supervises() accepts only children's devices, so a person's own computer is "not
            // found" here as well.
            if (!device || !supervises(state, account->id, device->id))
                return graphQLError(QStringLiteral("Device not found for this user"), QStringLiteral("NOT_FOUND"));
            return restrictionsOf(*device, variables);
        }
        if (operation == QLatin1String("GetMe")) {
            QJsonArray devices;
            for (const Device& device : state.devices)
                if (device.role == QLatin1String("personal") && device.userId == account->id) {
                    QJsonObject record = deviceRecord(device);
                    // The time of this answer, not of a change: no such time is read from the
                    // device.
                    record.insert("updated", server.m_options.now().toUTC().toString(Qt::ISODate));
                    devices.append(record);
                }
            return graphQLData(profile(*account, devices));
        }
        // Reached by operations that graphQL() knows but that belong to a device's session, such
        // as "OrgIdentity".
        return graphQLError(QStringLiteral("Forbidden"), QStringLiteral("FORBIDDEN"));
    }

    // Shared by accounts and devices. A missing email address becomes null, which is the normal
    // case for a child or a person in an organisation. Telephone number, picture and metadata have
    // no source here and are fixed.
    QJsonObject profile(const Account& account, const QJsonArray& devices) const
    {
        return QJsonObject{{"me", QJsonObject{{"id", account.id},
                                              {"name", account.name},
                                              {"email", account.email.isEmpty() ? QJsonValue(QJsonValue::Null)
                                                                                : QJsonValue(account.email)},
                                              {"phone", QJsonValue::Null},
                                              {"picture", QJsonValue::Null},
                                              {"status", "ACTIVE"},
                                              {"devices", devices},
                                              {"metadata", QJsonArray{}}}}};
    }

    Response restrictionsOf(const Device& device, const QJsonObject& variables)
    {
        // Negative offsets count as 0, and the limit is held between 0 and 100, with 100 when it
        // is missing. For 250 rows, offset 200 and limit 100 the loop sends rows 200 to 249; an
        // offset past the end gives an empty list.
        const qsizetype offset = std::max<qsizetype>(0, variables.value("offset").toInteger(0));
        const qsizetype limit = std::clamp<qsizetype>(variables.value("limit").toInteger(100), 0, 100);
        QJsonArray rows;
        for (qsizetype i = offset; i < device.restrictions.size() && i < offset + limit; ++i)
            rows.append(device.restrictions.at(i));
        return graphQLData(QJsonObject{
            {"device", QJsonObject{{"id", device.id},
                                   {"deviceName", device.name},
                                   {"dnsSettings", device.dnsUrl.isEmpty() ? QJsonValue(QJsonValue::Null)
                                                                           : QJsonValue(QJsonObject{{"dnsUrl", device.dnsUrl}})},
                                   {"restrictions", rows}}}});
    }

    // Whether the device is a child's whom the parent supervises.
    static bool supervises(State& state, const QString& parentId, const QString& deviceId)
    {
        // Goes from the device to its owner and from there to the supervision, so the parent's
        // rights follow the child's account and cover each device that child has.
        const Device* device = state.device(deviceId);
        if (!device || device->role != QLatin1String("child"))
            return false;
        return std::any_of(state.supervisions.cbegin(), state.supervisions.cend(), [&](const account_state::Supervision& s) {
            return s.parentId == parentId && s.childId == device->userId && s.status == QLatin1String("ACCEPTED");
        });
    }

    // Combines the stored record with what the device reported. Fields stay null until the
    // matching report has come in, so a screen can tell "never reported" from "reported nothing".
    QJsonObject childDeviceToWire(const Device& device) const
    {
        return QJsonObject{{"id", device.id},
                           {"uniqueDeviceId", device.uniqueDeviceId},
                           {"deviceName", device.name},
                           {"deviceType", device.type},
                           {"metadata", QJsonArray{}},
                           {"dnsSettings", device.dnsUrl.isEmpty() ? QJsonValue(QJsonValue::Null)
                                                                   : QJsonValue(QJsonObject{{"dnsUrl", device.dnsUrl},
                                                                                            {"lastSyncTime", QJsonValue::Null}})},
                           {"installedApps", device.installedApps},
                           {"lastInstalledAppsSync", device.installedAppsReported.isEmpty()
                                                         ? QJsonValue(QJsonValue::Null)
                                                         : QJsonValue(device.installedAppsReported)}};
    }

    // The parent's children and their devices, in the three shapes the parental screens ask for.
    Response childDevices(State& state, const Account& parent, const QString& operation)
    {
        // One entry per supervision, even for a child without a device, whose list of devices is
        // then empty.
        QJsonArray relationships;
        for (const account_state::Supervision& supervision : state.supervisions) {
            if (supervision.parentId != parent.id)
                continue;
            // May be null when the account is gone; the entry is still sent, with an empty name.
            const Account* child = state.account(supervision.childId);
            QJsonArray devices;
            for (const Device& device : state.devices) {
                if (device.role != QLatin1String("child") || device.userId != supervision.childId)
                    continue;
                if (operation == QLatin1String("GetChildDeviceIds"))
                    devices.append(QJsonObject{{"id", device.id}});
                else if (operation == QLatin1String("GetChildDevices"))
                    devices.append(childDeviceToWire(device));
                else // the device's permission report; null when it never sent one
                    devices.append(QJsonObject{
                        {"permissionStatus", device.permissionsReported.isEmpty()
                                                 ? QJsonValue(QJsonValue::Null)
                                                 : QJsonValue(QJsonObject{{"deviceId", device.id},
                                                                          {"uniqueDeviceId", device.uniqueDeviceId},
                                                                          {"permissions", device.permissions},
                                                                          {"lastUpdated", device.permissionsReported}})}});
            }
            // Derived from the child's id, so it is the same at every call without being stored.
            const QString relationshipId = QStringLiteral("relationship-") + supervision.childId;
            if (operation == QLatin1String("GetChildDevices"))
                relationships.append(QJsonObject{{"id", relationshipId}, {"type", "SUPERVISOR"}, {"status", supervision.status},
                                                 {"whom", QJsonObject{{"id", supervision.childId},
                                                                      {"name", child ? child->name : QString()},
                                                                      {"email", QJsonValue::Null},
                                                                      {"isSupervised", true},
                                                                      {"devices", devices}}}});
            else if (operation == QLatin1String("GetChildDeviceIds"))
                relationships.append(QJsonObject{{"id", relationshipId}, {"type", "SUPERVISOR"}, {"status", supervision.status},
                                                 {"whom", QJsonObject{{"devices", devices}}}});
            else
                relationships.append(QJsonObject{{"whom", QJsonObject{{"devices", devices}}}});
        }
        // The id and the relationships are common to all three shapes; the parent's own name is
        // added only for "GetChildDevices".
        QJsonObject me{{"id", parent.id}, {"relationships", relationships}};
        if (operation == QLatin1String("GetChildDevices"))
            me.insert("name", parent.name);
        return graphQLData(QJsonObject{{"me", me}});
    }

    // AddRestriction, UpdateRestriction and RemoveRestriction on the devices the call names (each once), each of which
    // `mayWrite`. Every device is judged before anything is written: when one is refused, none is written
    // (each sound device's result says "ABORTED"). A written device's restrictions revision moves on.
    Response writeRestrictions(State& state, const QString& operation, const QJsonObject& variables,
                               const std::function<bool(const QString&)>& mayWrite)
    {
        QStringList targets;
        const QJsonValue ids = variables.value("deviceIds");
        // An id that is not text becomes an empty string, which the test below turns into an error
        // for the whole call.
        for (const QJsonValue& id : ids.toArray())
            targets.append(id.toString());
        // A device named twice is written once (each write is judged on the rows as they were, so a
        // second one would move or remove another row), with one result.
        targets.removeDuplicates();
        if (!ids.isArray() || targets.isEmpty() || targets.contains(QString()))
            return graphQLError(QStringLiteral("Variable \"$deviceIds\" of required type \"[ID!]!\" was not provided."),
                                QStringLiteral("BAD_USER_INPUT"));
        // Stays unset for "RemoveRestriction", which has no items. The two branches that read it
        // run only for the other operations, after the check here.
        std::optional<QJsonArray> items;
        if (operation != QLatin1String("RemoveRestriction")) {
            items = itemsFromInputs(variables.value("restrictedItems"));
            if (!items)
                return graphQLError(QStringLiteral("Variable \"$restrictedItems\" got an invalid value."),
                                    QStringLiteral("BAD_USER_INPUT"));
        }
        const QString feature = variables.value("featureId").toString();
        // The row's id comes under a different variable name for an update than for a removal.
        // Adding does not use it.
        const QString id = variables.value(operation == QLatin1String("UpdateRestriction") ? "id" : "restrictionId").toString();
        // The revision the caller last saw. It is optional, and without it the write goes ahead
        // whatever the row's revision is.
        const QJsonValue ifRev = variables.value("ifRev");
        // The verdict on one device. An empty code means that it may be written; an index of -1
        // means that no row was found or, when adding, that none was looked for.
        struct Judgement {
            QString error;
            QString code;
            qsizetype index = -1;
        };
        QList<Judgement> judgements;
        for (const QString& target : targets) {
            Judgement judgement;
            const Device* device = state.device(target);
            // An unknown device is reported like one the caller may not write, so the answer does
            // not give away which ids exist.
            if (!device || !mayWrite(target)) {
                judgement = {QStringLiteral("Device is not supervised by this account"), QStringLiteral("FORBIDDEN")};
            } else if (operation != QLatin1String("AddRestriction")) {
                for (qsizetype i = 0; i < device->restrictions.size() && judgement.index < 0; ++i) {
                    const QJsonObject row = device->restrictions.at(i).toObject();
                    // An id, when given, decides alone; the feature name is used only without one
                    // and then picks the first row of that feature. With neither, no row matches
                    // and the result is "NOT_FOUND".
                    if (!id.isEmpty() ? row.value("id").toString() == id
                                      : !feature.isEmpty() && row.value("featureId").toString() == feature)
                        judgement.index = i;
                }
                if (judgement.index < 0)
                    judgement = {QStringLiteral("Restriction not found"), QStringLiteral("NOT_FOUND")};
                else if (ifRev.isDouble()
                         && ifRev.toInteger() != device->restrictions.at(judgement.index).toObject().value("rev").toInteger())
                    judgement = {QStringLiteral("Revision conflict"), QStringLiteral("CONFLICT"), judgement.index};
            }
            judgements.append(judgement);
        }
        // One refusal anywhere stops all the writes, so the devices of one call cannot end up with
        // different restrictions.
        const bool refused = std::any_of(judgements.cbegin(), judgements.cend(),
                                         [](const Judgement& j) { return !j.code.isEmpty(); });
        QJsonArray results;
        for (qsizetype t = 0; t < targets.size(); ++t) {
            QJsonObject result{{"deviceId", targets.at(t)},
                               {"success", false},
                               {"error", QJsonValue::Null},
                               {"code", QJsonValue::Null}};
            if (operation != QLatin1String("RemoveRestriction"))
                result.insert("restriction", QJsonValue::Null);
            const Judgement& judgement = judgements.at(t);
            // In a refused call every device still gets its result, in the order asked, and the
            // state has not been touched at this point.
            if (refused) {
                result.insert("error", judgement.code.isEmpty() ? QStringLiteral("Not written: another device of the call was refused")
                                                                : judgement.error);
                result.insert("code", judgement.code.isEmpty() ? QStringLiteral("ABORTED") : judgement.code);
                results.append(result);
                continue;
            }
            // Can be dereferenced because the first pass found each of these devices, and nothing
            // has removed one since.
            Device& device = *state.device(targets.at(t));
            QJsonArray rows = device.restrictions;
            if (operation == QLatin1String("RemoveRestriction")) {
                // The index comes from the first pass and still fits, as each device is visited
                // once and its rows have not changed in between.
                rows.removeAt(judgement.index);
            } else if (operation == QLatin1String("AddRestriction")) {
                const QJsonValue isEnable = variables.value("isEnable");
                // A new row starts at revision 1. A missing feature or switch is stored as null,
                // so that the reads have every field.
                rows.append(QJsonObject{{"id", newId("restriction-")},
                                        {"featureId", variables.value("featureId").isString() ? QJsonValue(feature)
                                                                                              : QJsonValue(QJsonValue::Null)},
                                        {"isEnable", isEnable.isBool() ? isEnable : QJsonValue(QJsonValue::Null)},
                                        {"rev", 1},
                                        {"metadata", nameValues(variables.value("metadata"))},
                                        {"restrictedItems", *items}});
            } else {
                QJsonObject row = rows.at(judgement.index).toObject();
                // Only what was sent is changed. A null "featureId" or "isEnable" leaves the old
                // value, while "metadata" and "restrictedItems" are judged by presence: sending
                // null there clears them.
                if (variables.value("featureId").isString())
                    row.insert("featureId", feature);
                if (variables.value("isEnable").isBool())
                    row.insert("isEnable", variables.value("isEnable"));
                if (variables.contains("metadata"))
                    row.insert("metadata", nameValues(variables.value("metadata")));
                if (variables.contains("restrictedItems"))
                    row.insert("restrictedItems", *items);
                // The answer does not carry the new revision, so a caller that wants to use
                // "ifRev" again has to read the restrictions anew.
                row.insert("rev", row.value("rev").toInteger() + 1);
                rows.replace(judgement.index, row);
            }
            device.restrictions = rows;
            ++device.revision;
            result.insert("success", true);
            // An added row is the last one; an updated row stayed at its index. After a removal
            // the value is not used.
            const qsizetype written = operation == QLatin1String("AddRestriction") ? rows.size() - 1 : judgement.index;
            if (operation != QLatin1String("RemoveRestriction"))
                result.insert("restriction", restrictionForMutation(rows.at(written).toObject()));
            results.append(result);
        }
        // The answer's field is the operation's name with a small first letter: "AddRestriction"
        // becomes "addRestriction".
        return graphQLData(QJsonObject{{operation.at(0).toLower() + operation.mid(1), results}});
    }

    // Serves a token from delegate(). It stands for a parent at one child's computer, so it can
    // read and write that device's restrictions and remove the device, but reaches no other device
    // and no account data.
    Response asParentGrant(State& state, const account_state::Grant& grant, const QString& operation,
                           const QJsonObject& variables)
    {
        const Device* device = state.device(grant.deviceId);
        if (!device || device->revoked)
            return graphQLError(QStringLiteral("Device revoked"), QStringLiteral("FORBIDDEN"), QStringLiteral("DEVICE_REVOKED"));
        // A copy is needed: the record that `device` points to is destroyed when the deletion
        // below removes it, and the id is used after that.
        const QString deviceId = device->id;
        if (restrictionWrites().contains(operation))
            return writeRestrictions(state, operation, variables, [&](const QString& target) { return target == deviceId; });
        if (operation == QLatin1String("DeleteDevice")) {
            // The parent lets the child's computer go: its record, sessions and grants end.
            if (variables.value("id").toString() != deviceId)
                return unauthorized();
            state.devices.removeIf([&](const Device& d) { return d.id == deviceId; });
            // The sessions are ended and not removed. The child's account and its supervision stay
            // in the state, so the parent still sees the child, without this device.
            for (Session& session : state.sessions)
                if (session.deviceId == deviceId)
                    session.ended = true;
            state.grants.removeIf([&](const account_state::Grant& g) { return g.deviceId == deviceId; });
            return graphQLData(QJsonObject{{"deleteDevice", true}});
        }
        // Only reading is left at this point, and only for the grant's own device.
        if (operation != QLatin1String("GetDeviceRestrictions") || variables.value("deviceId").toString() != deviceId)
            return graphQLError(QStringLiteral("Forbidden"), QStringLiteral("FORBIDDEN"));
        return restrictionsOf(*device, variables);
    }

    // Serves a computer that was paired or enrolled. It acts for its own record alone: wherever
    // the variables name a device, the name has to be its own. Requests come first, and the
    // reports, which share one check, follow at the end.
    Response asDevice(State& state, const Session& session, const QString& operation, const QJsonObject& variables)
    {
        // Not const, because the reports at the end are written through this pointer.
        Device* own = state.device(session.deviceId);
        if (!own)
            return graphQLError(QStringLiteral("Device not found for this user"), QStringLiteral("NOT_FOUND"));
        // Carries a reason besides the code, so the client can tell that it was removed from an
        // operation it merely may not use.
        if (own->revoked)
            return graphQLError(QStringLiteral("Device revoked"), QStringLiteral("FORBIDDEN"), QStringLiteral("DEVICE_REVOKED"));
        if (!deviceOperations().contains(operation))
            return graphQLError(QStringLiteral("Forbidden"), QStringLiteral("FORBIDDEN"));
        if (operation == QLatin1String("OrgDeviceCheckIn")) {
            if (variables.value("uniqueDeviceId").toString() != own->uniqueDeviceId)
                return graphQLError(QStringLiteral("Device not found for this user"), QStringLiteral("NOT_FOUND"));
            // A small answer for frequent calls: it gives only the revision, and the restrictions
            // themselves are fetched with "GetDeviceRestrictions".
            return graphQLData(QJsonObject{
                {"orgDeviceCheckIn", QJsonObject{{"restrictionsRev", own->revision}, {"dnsProfile", QJsonValue::Null}}}});
        }
        if (operation == QLatin1String("OrgIdentity")) {
            // A device whose organisation id matches no organisation gets null here, which tells
            // it that it is not managed.
            const account_state::Organisation* organisation = state.organisation(own->organisationId);
            return graphQLData(QJsonObject{
                {"me", QJsonObject{{"managedByOrg", organisation ? QJsonValue(QJsonObject{{"id", organisation->id},
                                                                                          {"name", organisation->name}})
                                                                 : QJsonValue(QJsonValue::Null)}}}});
        }
        if (operation == QLatin1String("GetDeviceRestrictions")) {
            if (variables.value("deviceId").toString() != own->id)
                return graphQLError(QStringLiteral("Forbidden"), QStringLiteral("FORBIDDEN"));
            return restrictionsOf(*own, variables);
        }
        if (operation == QLatin1String("UpdateFirebaseToken")) {
            if (variables.value("uniqueDeviceId").toString() != own->uniqueDeviceId)
                return graphQLError(QStringLiteral("Device not found for this user"), QStringLiteral("NOT_FOUND"));
            return graphQLData(QJsonObject{{"updateFirebaseToken", deviceRecord(*own)}});
        }
        if (operation == QLatin1String("GetMe")) {
            QJsonArray devices;
            for (const Device& device : state.devices)
                if (device.userId == session.userId) {
                    QJsonObject record = deviceRecord(device);
                    record.insert("updated", server.m_options.now().toUTC().toString(Qt::ISODate));
                    devices.append(record);
                }
            // Starts with the id alone, so the answer is complete even if neither list knows the
            // user. A child is found among the accounts; a person of an organisation has no
            // account, and only the name is taken from its list.
            Account person{session.userId, {}, {}, {}, {}, 0};
            if (const Account* account = state.account(session.userId))
                person = *account;
            else if (const account_state::Organisation* organisation = state.organisation(own->organisationId))
                for (const account_state::Person& member : organisation->people)
                    if (member.id == session.userId)
                        person.name = member.name;
            return graphQLData(profile(person, devices));
        }
        if (operation == QLatin1String("CreateAccessRequest") || operation == QLatin1String("DeviceAccessRequests")) {
            if (variables.value("deviceId").toString() != own->id)
                return graphQLError(QStringLiteral("Forbidden"), QStringLiteral("FORBIDDEN"));
            if (operation == QLatin1String("DeviceAccessRequests")) {
                QJsonArray list;
                // Decided requests are included, as this is how the device learns of an approval
                // or a refusal.
                for (const account_state::AccessRequest& request : state.accessRequests)
                    if (request.deviceId == own->id)
                        list.append(accessRequestToWire(request));
                return graphQLData(QJsonObject{{"deviceAccessRequests", list}});
            }
            const QJsonObject input = variables.value("input").toObject();
            const QString host = hostOf(input.value("host").toString()).left(253);
            if (input.value("kind").toString() != QLatin1String("SITE") || host.isEmpty())
                return graphQLError(QStringLiteral("Invalid access request"), QStringLiteral("BAD_USER_INPUT"));
            // Only undecided requests of this device count: with 20 of them waiting the next one
            // is refused, and each decision makes room again. Asking twice for the same host makes
            // two requests.
            const qsizetype pending = std::count_if(state.accessRequests.cbegin(), state.accessRequests.cend(),
                                                    [&](const account_state::AccessRequest& r) {
                                                        return r.deviceId == own->id && r.state == QLatin1String("PENDING");
                                                    });
            if (pending >= maxPendingAccessRequests)
                return graphQLError(QStringLiteral("Too many pending requests"), QStringLiteral("PENDING_LIMIT_REACHED"));
            account_state::AccessRequest request;
            request.id = newId("request-");
            request.deviceId = own->id;
            request.host = host;
            // Entries without a usable host are skipped and do not count towards the 50 that are
            // kept; the rest are dropped without an error.
            for (const QJsonValue& related : input.value("relatedHosts").toArray())
                if (request.relatedHosts.size() < 50 && !hostOf(related.toString()).isEmpty())
                    request.relatedHosts.append(hostOf(related.toString()).left(253));
            // The two texts come from the device and are shown to the parent, so they are cut to a
            // fixed length and not refused.
            request.blockReason = input.value("blockReason").toString().left(256);
            request.reason = input.value("reason").toString().left(1024);
            request.state = QStringLiteral("PENDING");
            request.createdAt = server.m_options.now().toUTC().toString(Qt::ISODateWithMs);
            state.accessRequests.append(request);
            // The id in this line is what account_admin::decideAccessRequest() takes. Passing all
            // the texts in one arg() call matters, as a "%2" inside a device's name would
            // otherwise be replaced too.
            server.m_options.log(QStringLiteral("vesk-account-service: %1 asks to open %2 (request %3)")
                                     .arg(own->name, request.host, request.id));
            return graphQLData(QJsonObject{{"createAccessRequest", accessRequestToWire(request)}});
        }
        // The device's reports: its resolver address, installed applications and permissions are kept (its
        // parent's screens show them); its usage and visits are taken, not kept.
        const QString deviceKey = operation == QLatin1String("UpdateDeviceMetadata") ? QStringLiteral("id")
                                                                                    : QStringLiteral("deviceId");
        const QJsonValue named = variables.value(deviceKey);
        // A report has to name the device that sends it. The permission report alone may leave the
        // id out, and it then counts for the session's own device.
        if (!(operation == QLatin1String("UpdateDevicePermissionStatus") && (named.isNull() || named.isUndefined()))
            && named.toString() != own->id)
            return graphQLError(QStringLiteral("Forbidden"), QStringLiteral("FORBIDDEN"));
        // There are two shapes because the answers differ: some mutations have a "message" field
        // and others do not.
        const QJsonObject success{{"success", true}, {"error", QJsonValue::Null}};
        const QJsonObject successWithMessage{{"success", true}, {"message", QJsonValue::Null}, {"error", QJsonValue::Null}};
        if (operation == QLatin1String("UpdateDeviceDnsSettings")) {
            if (!variables.value("dnsUrl").isString())
                return graphQLError(QStringLiteral("Variable \"$dnsUrl\" was not provided."), QStringLiteral("BAD_USER_INPUT"));
            // Stored as sent, apart from the cut. An empty text is accepted and makes the reads
            // show the settings as null.
            own->dnsUrl = variables.value("dnsUrl").toString().left(2048);
            return graphQLData(QJsonObject{{"updateDeviceDnsSettings", success}});
        }
        const QString reportedAt = server.m_options.now().toUTC().toString(Qt::ISODate);
        if (operation == QLatin1String("UpdateDevicePermissionStatus")) {
            QJsonArray permissions;
            // The new list is built up separately, so an entry that does not fit ends the call
            // with the previous report untouched.
            for (const QJsonValue& entry : variables.value("permissions").toArray()) {
                const QJsonObject input = entry.toObject();
                if (!input.value("type").isString() || !input.value("status").isString())
                    return graphQLError(QStringLiteral("Variable \"$permissions\" got an invalid value."),
                                        QStringLiteral("BAD_USER_INPUT"));
                permissions.append(QJsonObject{{"type", input.value("type").toString().left(64)},
                                               {"status", input.value("status").toString().left(64)},
                                               {"isRequired", input.value("isRequired").isBool() ? input.value("isRequired")
                                                                                                 : QJsonValue(QJsonValue::Null)},
                                               {"description", input.value("description").isString()
                                                                   ? QJsonValue(input.value("description").toString().left(1024))
                                                                   : QJsonValue(QJsonValue::Null)}});
            }
            // For a value that is not an array the loop above simply ran zero times, so the test
            // can come here. An empty array is a valid report: it clears the list and still sets
            // the time.
            if (!variables.value("permissions").isArray() || permissions.size() > maxReportEntries)
                return graphQLError(QStringLiteral("Variable \"$permissions\" was not provided."), QStringLiteral("BAD_USER_INPUT"));
            own->permissions = permissions;
            own->permissionsReported = reportedAt;
            return graphQLData(QJsonObject{{"updateDevicePermissionStatus", success}});
        }
        if (operation == QLatin1String("UpdateDeviceInstalledApps")) {
            QJsonArray apps;
            // Each report replaces the whole list, so an application that was uninstalled
            // disappears by being absent from it.
            for (const QJsonValue& entry : variables.value("apps").toArray()) {
                const QJsonObject input = entry.toObject();
                if (!input.value("packageName").isString())
                    return graphQLError(QStringLiteral("Variable \"$apps\" got an invalid value."), QStringLiteral("BAD_USER_INPUT"));
                apps.append(QJsonObject{{"packageName", input.value("packageName").toString().left(512)},
                                        {"appName", input.value("appName").toString().left(512)},
                                        {"isSystemApp", input.value("isSystemApp").toBool(false)}});
            }
            if (!variables.value("apps").isArray() || apps.size() > maxReportEntries)
                return graphQLError(QStringLiteral("Variable \"$apps\" was not provided."), QStringLiteral("BAD_USER_INPUT"));
            // The list and its time are set together; childDeviceToWire() reads the empty time as
            // "never reported".
            own->installedApps = apps;
            own->installedAppsReported = reportedAt;
            return graphQLData(QJsonObject{{"updateDeviceInstalledApps", successWithMessage}});
        }
        // The one report whose answer is named differently from its operation and holds the
        // device's id instead of a success mark.
        if (operation == QLatin1String("UpdateDeviceMetadata"))
            return graphQLData(QJsonObject{{"updateDevice", QJsonObject{{"id", own->id}}}});
        // What is left are the usage and site-visit reports. "UpdateDeviceAppUsage" is answered
        // under "updateDeviceAppUsage", and the data is dropped, so the device does not send it
        // again as failed.
        const QString member = operation.at(0).toLower() + operation.mid(1);
        return graphQLData(QJsonObject{{member, successWithMessage}});
    }

    // ---- Prayer data ------------------------------------------------------------------------------

    Response prayerData(const Request& request)
    {
        // Taken from the service's clock, so the tables follow the date it is given. With the
        // default clock this is the date in UTC, which can differ from the local one around
        // midnight.
        const QDate today = server.m_options.now().date();
        if (request.path == QLatin1String("/prayer-data/appdata/data/data_source.json"))
            return Response{200, hijri_tables::manifest(today), "application/json", {}};
        // Matches a path of exactly three small letters, such as ".../hijri/abc.json". Whether the
        // code is one of those supported is tested below.
        static const QRegularExpression tablePath(QStringLiteral("^/prayer-data/appdata/hijri/([a-z]{3})\\.json$"));
        const QRegularExpressionMatch match = tablePath.match(request.path);
        if (match.hasMatch()) {
            // The code only decides between an answer and a 404; the table itself is made from the
            // date and is the same for each supported code.
            for (const char* code : hijri_tables::supportedCodes)
                if (match.captured(1) == QLatin1String(code))
                    return Response{200, hijri_tables::table(today), "application/json", {}};
        }
        return Response{404, "not found", "text/plain", {}};
    }
};

// Fills in defaults, makes the store and registers the routes, but does not listen yet; that is
// left to start(). Handlers is made first and holds only a reference to this object, so it must
// not touch the store or the options until a request arrives.
AccountServer::AccountServer(Options options)
    : m_options(std::move(options))
    , m_handlers(std::make_unique<Handlers>(Handlers{*this}))
{
    // The defaults are set before anything uses them. Tests or other callers can pass their own
    // clocks and log, and empty functions are replaced here because the handlers call them without
    // asking.
    if (m_options.callbackScheme.isEmpty())
        m_options.callbackScheme = QStringLiteral(VESK_CALLBACK_SCHEME);
    if (!m_options.now)
        m_options.now = [] { return QDateTime::currentDateTimeUtc(); };
    if (!m_options.elapsed)
        m_options.elapsed = [] {
            // A steady clock only moves forward, as lock-outs and windows need. Its starting point
            // is arbitrary, so its values mean something only as differences.
            return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
        };
    if (!m_options.log)
        m_options.log = [](const QString& line) { std::fprintf(stderr, "%s\n", qPrintable(line)); };
    // Made after the log's default is in place, because the store is handed the same log function.
    m_store = std::make_unique<account_state::Store>(m_options.stateFolder, m_options.log);
    // The routes keep this raw pointer, so m_handlers must live as long as requests can arrive;
    // the destructor sees to that by stopping the server first.
    Handlers* h = m_handlers.get();
    m_server.route("GET", QStringLiteral("/"), [h](const Request& r) { return h->signInPage(r); });
    // The two form posts also admit an opaque origin, and for that reason signIn() and pair() have
    // to call formOfOwnPage(). A new form route with this setting needs the same check.
    m_server.route("POST", QStringLiteral("/sign-in"), [h](const Request& r) { return h->signIn(r); },
                   LoopbackHttpServer::Origins::ownOrOpaque);
    m_server.route("GET", QStringLiteral("/pair"), [h](const Request& r) { return h->pairPage(r); });
    m_server.route("POST", QStringLiteral("/pair"), [h](const Request& r) { return h->pair(r); },
                   LoopbackHttpServer::Origins::ownOrOpaque);
    m_server.route("POST", QStringLiteral("/graphql"), [h](const Request& r) { return h->graphQL(r); });
    m_server.route("POST", QStringLiteral("/api/auth/refresh"), [h](const Request& r) { return h->refresh(r); });
    m_server.route("POST", QStringLiteral("/api/v1/pairing/device-code"), [h](const Request& r) { return h->deviceCode(r); });
    m_server.route("POST", QStringLiteral("/api/v1/pairing/redeem"), [h](const Request& r) { return h->pairingRedeem(r); });
    m_server.route("POST", QStringLiteral("/api/v1/pairing/delegate"), [h](const Request& r) { return h->delegate(r); });
    m_server.route("GET", QStringLiteral("/api/v1/enroll/preview"), [h](const Request& r) { return h->enrolPreview(r); });
    m_server.route("POST", QStringLiteral("/api/v1/enroll/redeem"), [h](const Request& r) { return h->enrolRedeem(r); });
    // Takes every path below the prefix, so prayerData() has to answer unknown ones with 404
    // itself.
    m_server.routePrefix("GET", QStringLiteral("/prayer-data/"), [h](const Request& r) { return h->prayerData(r); });
}

// The routes call into m_handlers, and that into the store, so the server stops before any member
// is destroyed.
AccountServer::~AccountServer()
{
    m_server.stop();
}

// Opens the store before it listens, so no request can arrive while there is no state to serve it
// from. When opening fails, the store has the error text; when listening fails, it is written
// here, provided the caller passed a place for it.
bool AccountServer::start(QString* error)
{
    if (!m_store->open(error))
        return false;
    if (!m_server.start(m_options.port)) {
        // A port of 0 names no fixed port, so the message then leaves the number out.
        if (error)
            *error = m_options.port ? QStringLiteral("cannot listen on 127.0.0.1:%1").arg(m_options.port)
                                    : QStringLiteral("cannot listen on 127.0.0.1");
        return false;
    }
    return true;
}

void AccountServer::stop()
{
    m_server.stop();
}

// deviceCode() builds the address for the parent on this, so the link points to the address the
// server itself reports.
QUrl AccountServer::rootAddress() const
{
    return m_server.url(QStringLiteral("/"));
}

// The slash at the end matters: without it, resolving a relative path against this address would
// replace "prayer-data" instead of going below it.
QUrl AccountServer::prayerDataRoot() const
{
    return m_server.url(QStringLiteral("/prayer-data/"));
}

namespace account_admin {

// Adds a code to the organisation of that name and makes the organisation if there is none.
// Earlier codes stay valid, so calling it again does not lock anybody out.
std::optional<QString> makeEnrolmentCode(account_state::Store& store, const QString& organisationName, QString* error)
{
    const QString name = organisationName.simplified();
    if (name.isEmpty() || name.size() > longestName) {
        if (error)
            *error = QStringLiteral("the organisation needs a name of 1 to %1 characters").arg(longestName);
        return std::nullopt;
    }
    QString code;
    const bool saved = store.transact(
        [&](State& state) {
            // Names are compared without regard to case, so "Acme" and "ACME" are one
            // organisation, which keeps the spelling it was first given.
            account_state::Organisation* organisation = nullptr;
            for (account_state::Organisation& candidate : state.organisations)
                if (candidate.name.compare(name, Qt::CaseInsensitive) == 0)
                    organisation = &candidate;
            if (!organisation) {
                state.organisations.append({newId("org-"), name, {}, {}});
                organisation = &state.organisations.last();
            }
            // Repeats until no organisation has the code. A code has to lead to exactly one
            // organisation, since enrolRedeem() has nothing else to go by.
            do
                code = newEnrolmentCode();
            while (state.organisationByCode(code));
            organisation->codes.append(code);
        },
        error);
    // The code exists even when saving failed, but it is then not in the state and must not be
    // given out.
    return saved ? std::optional<QString>(code) : std::nullopt;
}

// Approves a pairing code without a password, for a caller that already has the store in hand. The
// rules for the code itself are the same as on the page, as both use approveCode().
bool approvePairing(account_state::Store& store, const QString& code, const QString& parentEmail, qint64 now,
                    QString* error)
{
    // Kept apart from the result of the transaction: saving can succeed although nothing was
    // approved, and the function is true only if both went well.
    bool approved = false;
    QString problem;
    const bool saved = store.transact(
        [&](State& state) {
            // Points into the list of accounts, which approveCode() extends. That is allowed
            // because it copies the parent before the append.
            const Account* parent = state.accountByEmail(parentEmail);
            if (!parent || parent->kind != QLatin1String("person")) {
                problem = QStringLiteral("there is no account with the email address %1").arg(parentEmail.trimmed());
                return;
            }
            approved = approveCode(state, code, *parent, now, &problem);
        },
        error);
    // Writes the reason only when the transaction itself went well; otherwise `error` already
    // holds the store's own message, which must not be overwritten.
    if (saved && !approved && error)
        *error = problem;
    return saved && approved;
}

// Records a parent's decision on a site request and, for an approval, changes the device's
// restrictions in the same transaction, so a request cannot be saved as approved with the site
// still blocked by its rule.
bool decideAccessRequest(account_state::Store& store, const QString& id, bool approve, const QDateTime& now,
                         QString* error)
{
    bool decided = false;
    const bool saved = store.transact(
        [&](State& state) {
            for (account_state::AccessRequest& request : state.accessRequests) {
                // A request is decided once. A second call finds it no longer pending and reports
                // that there is no such request, so an approval cannot be turned into a refusal
                // afterwards.
                if (request.id != id.trimmed() || request.state != QLatin1String("PENDING"))
                    continue;
                request.state = approve ? QStringLiteral("APPROVED") : QStringLiteral("DECLINED");
                request.decidedAt = now.toUTC().toString(Qt::ISODateWithMs);
                // A refusal changes no restriction. If the device has been deleted meanwhile, the
                // decision is still recorded and there is simply nothing to release.
                if (Device* device = approve ? state.device(request.deviceId) : nullptr)
                    releaseHost(*device, request.host);
                decided = true;
            }
        },
        error);
    if (saved && !decided && error)
        *error = QStringLiteral("there is no pending site request %1").arg(id.trimmed());
    return saved && decided;
}

// Gives the state as lines of text for a person to read. Pairing codes and site requests appear
// only while they are pending, so the list shows what still needs a decision; no digest is
// included.
QStringList describe(const State& state)
{
    QStringList lines;
    for (const Account& account : state.accounts)
        if (account.kind == QLatin1String("person"))
            lines << QStringLiteral("account %1 (%2)").arg(account.email, account.name);
    for (const account_state::Supervision& supervision : state.supervisions) {
        // Children have no email address and are shown by name, parents by address. If the account
        // is missing, the id is shown, so the line is never left blank.
        const auto nameOf = [&](const QString& id) {
            for (const Account& account : state.accounts)
                if (account.id == id)
                    return account.email.isEmpty() ? account.name : account.email;
            return id;
        };
        lines << QStringLiteral("child %1 of %2").arg(nameOf(supervision.childId), nameOf(supervision.parentId));
    }
    for (const account_state::Organisation& organisation : state.organisations)
        lines << QStringLiteral("organisation %1: codes %2").arg(organisation.name, organisation.codes.join(u' '));
    for (const PairingCode& code : state.pairingCodes)
        if (code.state == QLatin1String("pending"))
            lines << QStringLiteral("pairing code %1 for %2 (pending)").arg(code.code, code.childName);
    for (const account_state::AccessRequest& request : state.accessRequests)
        if (request.state == QLatin1String("PENDING")) {
            // The device may have been removed since the request was made; the line then shows its
            // id in place of its name.
            const auto device = std::find_if(state.devices.cbegin(), state.devices.cend(),
                                             [&](const Device& d) { return d.id == request.deviceId; });
            lines << QStringLiteral("site request %1 from %2: %3 (pending)")
                         .arg(request.id, device == state.devices.cend() ? request.deviceId : device->name, request.host);
        }
    return lines;
}

} // namespace account_admin
