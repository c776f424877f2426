/*
 * Answers the HTTP requests with which a parent account reads and edits managed devices, from
 * records and location points held in memory. The constructor routes three HTTP methods to
 * serve(), which splits the target into device id and operation, uses up a scripted answer if one
 * is queued, and otherwise checks token, operation and supervision before it touches the device.
 * The setters and loadScenario() fill the same state. m_mutex guards that state, and the helpers
 * that take a Device& expect their caller to hold it. The FakeOrgService must outlive this object,
 * whose destructor still changes its routes.
 */
#include "support/FakeManagedDevices.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QTimeZone>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

using Response = LocalHttpServer::Response;

Response json(int status, const QJsonObject& body)
{
    return Response{status, QJsonDocument(body).toJson(QJsonDocument::Compact), "application/json", {}, {}};
}

Response error(int status, const char* code)
{
    return json(status, QJsonObject{{QStringLiteral("error"), QString::fromLatin1(code)}});
}

// toInteger() returns its default for a number that is not whole, so two different defaults expose
// it: 1.5 gives 0 and 1, which differ, while 3 gives 3 both times.
bool isWhole(const QJsonValue& value)
{
    return value.isDouble() && value.toInteger(0) == value.toInteger(1);
}

// An empty list passes; a single entry that is not a string fails the whole list.
bool isTexts(const QJsonValue& value)
{
    if (!value.isArray())
        return false;
    const QJsonArray array = value.toArray();
    return std::all_of(array.begin(), array.end(), [](const QJsonValue& entry) { return entry.isString(); });
}

// The seven policy members of an edit body, or nothing when one is missing or of the wrong type.
std::optional<QJsonObject> policyOf(const QJsonObject& body)
{
    // A missing key yields an undefined value, which fails each of the checks below, so presence
    // needs no test of its own.
    const auto has = [&](const char* key, bool (*check)(const QJsonValue&)) {
        return check(body.value(QLatin1String(key)));
    };
    if (!has("level", [](const QJsonValue& v) { return v.isString(); })
        || !has("paused", [](const QJsonValue& v) { return v.isBool(); }) || !has("sites", isTexts)
        || !has("blockedApps", isTexts) || !has("approveNewApps", [](const QJsonValue& v) { return v.isBool(); })
        || !has("location", [](const QJsonValue& v) { return v.isBool(); }) || !has("locationEvery", isWhole))
        return std::nullopt;
    // Copied key by key, so that other members of the body, such as policyRev, do not end up in
    // the stored policy.
    QJsonObject policy;
    for (const char* key : {"level", "paused", "sites", "blockedApps", "approveNewApps", "location", "locationEvery"})
        policy.insert(QLatin1String(key), body.value(QLatin1String(key)));
    return policy;
}

QString dateText(const QDateTime& at)
{
    return at.toUTC().toString(Qt::ISODate);
}

// "now" and "now-<n>m" texts anywhere in `value` become the date `now` (less n minutes).
QJsonValue withDates(const QJsonValue& value, const QDateTime& now)
{
    // Anchored at both ends: only a text that is nothing but the pattern is replaced, and a longer
    // sentence containing "now" stays as it is.
    static const QRegularExpression relative(QStringLiteral("^now(?:-(\\d+)m)?$"));
    if (value.isString()) {
        const QRegularExpressionMatch match = relative.match(value.toString());
        if (!match.hasMatch())
            return value;
        // For plain "now" the group is empty and converts to 0, so nothing is subtracted;
        // "now-90m" goes back 5400 seconds.
        return dateText(now.addSecs(-60 * match.captured(1).toLongLong()));
    }
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            it.value() = withDates(it.value(), now);
        return object;
    }
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i)
            array[i] = withDates(array.at(i), now);
        return array;
    }
    return value;
}

} // namespace

FakeManagedDevices::FakeManagedDevices(FakeOrgService& org)
    : m_org(org)
{
    // The handlers capture `this`, which is why the destructor has to replace each of them.
    for (const QByteArray& method : {QByteArray("GET"), QByteArray("PUT"), QByteArray("POST")})
        m_org.server().routePrefix(method, QString::fromLatin1(pathPrefix),
                                   [this](const Request& request) { return serve(request); });
}

FakeManagedDevices::~FakeManagedDevices()
{
    // The routes stay with the server: answer nothing from a fake that is gone.
    for (const QByteArray& method : {QByteArray("GET"), QByteArray("PUT"), QByteArray("POST")})
        m_org.server().routePrefix(method, QString::fromLatin1(pathPrefix),
                                   [](const Request&) { return error(404, "not_found"); });
}

// ---- The world ------------------------------------------------------------------------------------

void FakeManagedDevices::addManagedDevice(const QString& deviceId, const QJsonObject& record)
{
    QMutexLocker lock(&m_mutex);
    // Creates the entry if needed and replaces only the record: points and waiting locates of a
    // device already there are kept.
    m_devices[deviceId].record = record;
}

void FakeManagedDevices::setPolicy(const QString& deviceId, const QJsonObject& policy)
{
    QMutexLocker lock(&m_mutex);
    QJsonObject& record = m_devices[deviceId].record;
    record.insert(QStringLiteral("policy"), policy);
    // Raises the revision as an accepted edit does, so a client still holding the old one gets 409
    // on its next PUT. A record without a revision starts from 0 and gets 1.
    record.insert(QStringLiteral("policyRev"), record.value(QStringLiteral("policyRev")).toInteger(0) + 1);
}

// Merges the points into the device's track and keeps it in order of time, which lets other code
// take the last point as the newest. The caller must hold m_mutex.
void FakeManagedDevices::insertPoints(Device& device, const QJsonArray& points)
{
    QList<QJsonObject> all;
    for (const QJsonValue& point : std::as_const(device.points))
        all << point.toObject();
    for (const QJsonValue& point : points)
        all << point.toObject();
    // The sort is stable, so among points of the same second the stored ones stay ahead of the new
    // ones, and the one added last is the last.
    std::stable_sort(all.begin(), all.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return a.value(QStringLiteral("t")).toInteger() < b.value(QStringLiteral("t")).toInteger();
    });
    device.points = QJsonArray();
    for (const QJsonObject& point : std::as_const(all))
        device.points.append(point);
    // Only a record that already has a "location" object gets its "lastAt" moved to the newest
    // point; none is created here. The record must therefore be set before its points.
    if (!all.isEmpty() && device.record.value(QStringLiteral("location")).isObject()) {
        QJsonObject location = device.record.value(QStringLiteral("location")).toObject();
        const qint64 newest = all.last().value(QStringLiteral("t")).toInteger();
        location.insert(QStringLiteral("lastAt"), dateText(QDateTime::fromSecsSinceEpoch(newest, QTimeZone::utc())));
        device.record.insert(QStringLiteral("location"), location);
    }
}

void FakeManagedDevices::addPoints(const QString& deviceId, const QJsonArray& points)
{
    QMutexLocker lock(&m_mutex);
    insertPoints(m_devices[deviceId], points);
}

void FakeManagedDevices::addTrack(const QString& deviceId, double lat, double lng, int days, int everyMinutes)
{
    const qint64 now = m_org.now().toSecsSinceEpoch();
    // At least one minute, because a step of 0 would keep the loop below from ever ending. Seven
    // days at 30 minutes make 336 steps and, with both ends included, 337 points.
    const qint64 step = qint64(std::max(1, everyMinutes)) * 60;
    QJsonArray points;
    // Home at night, school by day (8 to 15 o'clock UTC), a little wander around each.
    for (qint64 t = now - qint64(days) * 86400, i = 0; t <= now; t += step, ++i) {
        // Whole hours of the UTC day, so the span tested below runs from 08:00 up to but not
        // including 15:00.
        const int hour = int((t % 86400) / 3600);
        const bool atSchool = hour >= 8 && hour < 15 && ((t / 86400) + 4) % 7 < 5;
        // A sine of the point's index instead of a random number: the offset stays within 0.0015
        // degrees and the shape of the track is repeatable.
        const double wander = 0.0015 * std::sin(double(i) * 0.7);
        // The accuracy runs through 8, 12, 16, 20 and 24 and starts again, so neighbouring points
        // differ in it.
        points.append(QJsonObject{{QStringLiteral("t"), t},
                                  {QStringLiteral("lat"), lat + (atSchool ? 0.012 : 0.0) + wander},
                                  {QStringLiteral("lng"), lng + (atSchool ? 0.018 : 0.0) - wander / 2},
                                  {QStringLiteral("acc"), 8.0 + double(i % 5) * 4.0}});
    }
    QMutexLocker lock(&m_mutex);
    insertPoints(m_devices[deviceId], points);
}

std::optional<QJsonObject> FakeManagedDevices::record(const QString& deviceId) const
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_devices.constFind(deviceId);
    // An entry can exist without a record, since addPoints() and addTrack() create one for an id
    // they do not know. Such a device counts as absent here, as it does in serve().
    if (it == m_devices.cend() || it->record.isEmpty())
        return std::nullopt;
    return it->record;
}

QJsonArray FakeManagedDevices::points(const QString& deviceId) const
{
    QMutexLocker lock(&m_mutex);
    return m_devices.value(deviceId).points;
}

void FakeManagedDevices::answerLocatesAfterReads(std::optional<int> reads)
{
    QMutexLocker lock(&m_mutex);
    // Read when a locate is accepted, so locates already waiting keep their old count. Without a
    // value, later locates are accepted but never get a point.
    m_answerAfterReads = reads;
}

void FakeManagedDevices::setLocateWindow(std::chrono::seconds window)
{
    QMutexLocker lock(&m_mutex);
    m_locateWindow = window;
}

void FakeManagedDevices::answerNext(int status, QByteArray body, int n, std::chrono::milliseconds delay)
{
    QMutexLocker lock(&m_mutex);
    // Queues n copies behind those already waiting. Each request takes one from the front,
    // whatever its operation or token; an n of 0 or less adds nothing.
    for (int i = 0; i < n; ++i)
        m_scripted.append(Scripted{status, body, delay});
}

int FakeManagedDevices::count(const QString& kind) const
{
    QMutexLocker lock(&m_mutex);
    // The kind comes from the path alone, so refused and scripted requests count too, as do those
    // with the wrong method. Paths of an unexpected shape are counted under the empty text.
    return m_counts.value(kind);
}

int FakeManagedDevices::storedPolicies() const
{
    QMutexLocker lock(&m_mutex);
    // Counts only edits accepted over HTTP; setPolicy() does not raise it.
    return m_storedPolicies;
}

int FakeManagedDevices::askedLocates() const
{
    QMutexLocker lock(&m_mutex);
    return m_askedLocates;
}

QStringList FakeManagedDevices::requestedIds() const
{
    QMutexLocker lock(&m_mutex);
    return m_ids;
}

// ---- Serving --------------------------------------------------------------------------------------

void FakeManagedDevices::answerWaiting(Device& device, bool onRead)
{
    QJsonArray answers;
    for (auto it = device.waiting.begin(); it != device.waiting.end();) {
        if (onRead)
            --it->second;
        if (it->second > 0) {
            ++it;
            continue;
        }
        double lat = 0;
        double lng = 0;
        // The device is reported where it was last seen, or at 0, 0 when it has no points yet.
        if (!device.points.isEmpty()) {
            lat = device.points.last().toObject().value(QStringLiteral("lat")).toDouble();
            lng = device.points.last().toObject().value(QStringLiteral("lng")).toDouble();
        }
        // "asked" repeats the stamp that the locate returned, which is how a reader matches the
        // point to its request.
        answers.append(QJsonObject{{QStringLiteral("t"), m_org.now().toSecsSinceEpoch()},
                                   {QStringLiteral("lat"), lat},
                                   {QStringLiteral("lng"), lng},
                                   {QStringLiteral("acc"), 5.0},
                                   {QStringLiteral("asked"), it->first}});
        it = device.waiting.erase(it);
    }
    // Added after the loop, so all answers of one pass take their position from the same earlier
    // point.
    if (!answers.isEmpty())
        insertPoints(device, answers);
}

LocalHttpServer::Response FakeManagedDevices::serve(const Request& request)
{
    FakeOrgService::Call call;
    call.operation = QStringLiteral("managed ") + QString::fromLatin1(request.method);

    // The id and the operation, from the target as sent: the id is one encoded segment.
    const QByteArray rawPath = request.target.left(request.target.indexOf('?') < 0 ? request.target.size()
                                                                                     : request.target.indexOf('?'));
    // Split before decoding, so an encoded slash stays inside the id: "a%2Fb/policy" gives the id
    // "a/b" and the kind "policy". More than two segments, or an empty second one, leave the kind
    // empty.
    const QByteArray rest = rawPath.startsWith(pathPrefix) ? rawPath.mid(qsizetype(qstrlen(pathPrefix))) : QByteArray();
    const QList<QByteArray> segments = rest.split('/');
    const QString deviceId = QUrl::fromPercentEncoding(segments.value(0));
    QString kind;
    if (segments.size() == 1)
        kind = QStringLiteral("device");
    else if (segments.size() == 2 && !segments[1].isEmpty())
        kind = QString::fromLatin1(segments[1]);
    // Ties each kind to its one method. The last branch below relies on this: after the other
    // three kinds, only locate can be left.
    const bool known = (kind == QLatin1String("device") && request.method == "GET")
        || (kind == QLatin1String("policy") && request.method == "PUT")
        || (kind == QLatin1String("locations") && request.method == "GET")
        || (kind == QLatin1String("locate") && request.method == "POST");
    call.detail = kind.isEmpty() ? QStringLiteral("(unknown)") : kind;
    call.deviceId = deviceId;

    // Each return goes through here, so a request is logged exactly once. `call` is captured by
    // reference, which lets the token and the "(scripted)" mark set further down reach the log.
    const auto finish = [&](Response response, bool accepted) {
        call.status = response.status;
        call.accepted = accepted;
        m_org.logCall(call);
        return response;
    };

    std::optional<Scripted> scripted;
    {
        // Counted before any check, so refused requests show up as well. The lock ends with this
        // block and is not held during the calls to m_org that follow.
        QMutexLocker lock(&m_mutex);
        m_counts[kind] += 1;
        m_ids << deviceId;
        if (!m_scripted.isEmpty())
            scripted = m_scripted.takeFirst();
    }
    // A scripted answer skips the token check and all device state: a scripted policy PUT stores
    // nothing, and a scripted read does not bring a waiting locate closer to its answer.
    if (scripted) {
        call.detail += QStringLiteral(" (scripted)");
        return finish(Response{scripted->status, scripted->body, "application/json", {}, scripted->delay},
                      scripted->status >= 200 && scripted->status < 300);
    }

    const FakeOrgService::Bearer bearer = m_org.bearerOf(request);
    call.token = bearer.kind;
    if (bearer.kind != FakeOrgService::TokenKind::parentAccount)
        return finish(error(401, "unauthorized"), false);
    if (!known)
        return finish(error(404, "not_found"), false);
    const std::optional<FakeOrgService::Device> orgDevice = m_org.device(deviceId);
    // A device that is unknown, of another type or not supervised by this user gets the same 404,
    // so the answer does not tell these cases apart.
    if (!orgDevice || orgDevice->type != QLatin1String("IOS") || !m_org.supervises(bearer.userId, deviceId))
        return finish(error(404, "not_found"), false);

    QMutexLocker lock(&m_mutex);
    const auto it = m_devices.find(deviceId);
    // The organisation may know a device for which no managed record was set.
    if (it == m_devices.end() || it->record.isEmpty()) {
        lock.unlock();
        return finish(error(404, "not_found"), false);
    }
    // This reference is valid only under the lock, so the response is built completely before the
    // unlock.
    Device& device = *it;
    const QDateTime now = m_org.now();
    Response response;
    bool accepted = false;

    if (kind == QLatin1String("device")) {
        response = json(200, device.record);
        accepted = true;
    } else if (kind == QLatin1String("policy")) {
        QJsonParseError parseError;
        const QJsonDocument body = QJsonDocument::fromJson(request.body, &parseError);
        const QJsonValue rev = body.object().value(QStringLiteral("policyRev"));
        const std::optional<QJsonObject> policy = body.isObject() ? policyOf(body.object()) : std::nullopt;
        const QJsonValue current = device.record.value(QStringLiteral("policyRev"));
        // The form of the body is checked before the revision, so a malformed edit gets 400 even
        // when it is stale as well.
        if (parseError.error != QJsonParseError::NoError || !policy || !isWhole(rev)) {
            response = error(400, "invalid_request");
        } else if (!isWhole(current) || rev.toInteger() != current.toInteger()) {
            // Of two clients that both read revision 4, the first to write moves it to 5 and the
            // second, still sending 4, ends here. A stored record without a whole revision refuses
            // every edit.
            response = error(409, "stale");
        } else {
            // Replaces the whole policy instead of merging, and answers with the record under its
            // new revision, which the client needs for its next edit.
            device.record.insert(QStringLiteral("policy"), *policy);
            device.record.insert(QStringLiteral("policyRev"), current.toInteger() + 1);
            ++m_storedPolicies;
            response = json(200, device.record);
            accepted = true;
        }
    } else if (kind == QLatin1String("locations")) {
        bool fromOk = false;
        bool toOk = false;
        const qint64 from = request.query.queryItemValue(QStringLiteral("from")).toLongLong(&fromOk);
        const qint64 to = request.query.queryItemValue(QStringLiteral("to")).toLongLong(&toOk);
        // A missing or non-numeric bound is refused before answerWaiting(), so such a request does
        // not count as a read.
        if (!fromOk || !toOk) {
            response = error(400, "invalid_request");
        } else {
            // Runs before the filter, so the read that completes a locate can already return its
            // point.
            answerWaiting(device, true);
            QJsonArray inRange;
            for (const QJsonValue& point : std::as_const(device.points)) {
                // Points hold seconds while the bounds are milliseconds: a point at 1700 is
                // compared as 1700000. Both bounds are inclusive, and a reversed range gives an
                // empty list.
                const qint64 ms = point.toObject().value(QStringLiteral("t")).toInteger() * 1000;
                if (ms >= from && ms <= to)
                    inRange.append(point);
            }
            response = json(200, QJsonObject{{QStringLiteral("points"), inRange}});
            accepted = true;
        }
    } else { // locate
        const QJsonObject policy = device.record.value(QStringLiteral("policy")).toObject();
        // A policy without the member counts as switched off.
        if (!policy.value(QStringLiteral("location")).toBool()) {
            response = error(409, "location_off");
        } else if (device.lastLocate.isValid()
                   && device.lastLocate.msecsTo(now) < std::chrono::milliseconds(m_locateWindow).count()) {
            // With a window of 60 seconds, a locate 59 seconds after the last accepted one is
            // refused and one after 60 is accepted. A refusal leaves lastLocate alone, so repeated
            // attempts do not prolong the wait.
            response = error(429, "too_many_requests");
        } else {
            const qint64 stamp = now.toSecsSinceEpoch();
            device.lastLocate = now;
            ++m_askedLocates;
            if (m_answerAfterReads) {
                device.waiting.append({stamp, *m_answerAfterReads});
                // With a count of 0 the point is stored during the locate itself, and the first
                // read finds it.
                if (*m_answerAfterReads <= 0)
                    answerWaiting(device, false);
            }
            response = json(200, QJsonObject{{QStringLiteral("asked"), stamp}});
            accepted = true;
        }
    }
    // Released first, so that m_mutex is not held while the organisation fake logs the call.
    lock.unlock();
    return finish(response, accepted);
}

// ---- Scenario -------------------------------------------------------------------------------------

bool FakeManagedDevices::loadScenario(const QJsonObject& scenario, QString* error)
{
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    // Taken once, so equal relative dates in different records become the same moment.
    const QDateTime now = m_org.now();
    for (const QJsonValue& parent : scenario.value(QStringLiteral("parents")).toArray()) {
        for (const QJsonValue& child : parent.toObject().value(QStringLiteral("children")).toArray()) {
            for (const QJsonValue& deviceValue : child.toObject().value(QStringLiteral("devices")).toArray()) {
                const QJsonObject device = deviceValue.toObject();
                const QJsonValue managed = device.value(QStringLiteral("managed"));
                // Devices without a "managed" member are no concern of this fake and are skipped.
                // A failure further on leaves the devices loaded before it in place.
                if (managed.isUndefined())
                    continue;
                const QString id = device.value(QStringLiteral("id")).toString();
                const QJsonObject record = managed.toObject().value(QStringLiteral("record")).toObject();
                if (id.isEmpty() || !managed.isObject() || !record.value(QStringLiteral("state")).isString())
                    return fail(QStringLiteral("a managed device needs its \"id\" and a record with a \"state\""));
                // The record goes in before the points and the track, because insertPoints()
                // updates "lastAt" only in a record already there. Relative dates work in the
                // record alone; the points pass through unchanged.
                addManagedDevice(id, withDates(record, now).toObject());
                const QJsonValue points = managed.toObject().value(QStringLiteral("points"));
                if (!points.isUndefined() && !points.isArray())
                    return fail(QStringLiteral("the \"points\" of %1 are not a list").arg(id));
                addPoints(id, points.toArray());
                const QJsonValue track = managed.toObject().value(QStringLiteral("track"));
                // A track adds to listed points instead of replacing them. Without its own
                // settings it covers 7 days at 30 minutes.
                if (track.isObject()) {
                    const QJsonObject t = track.toObject();
                    addTrack(id, t.value(QStringLiteral("lat")).toDouble(), t.value(QStringLiteral("lng")).toDouble(),
                             t.value(QStringLiteral("days")).toInt(7), t.value(QStringLiteral("everyMinutes")).toInt(30));
                }
            }
        }
    }
    const QJsonObject settings = scenario.value(QStringLiteral("managedDevices")).toObject();
    // An absent setting keeps what was set before. One that is present but not a number reads as
    // 0, which means an answer at once.
    if (settings.contains(QStringLiteral("answerLocatesAfterReads")))
        answerLocatesAfterReads(settings.value(QStringLiteral("answerLocatesAfterReads")).toInt());
    if (settings.contains(QStringLiteral("locateWindowSeconds")))
        setLocateWindow(std::chrono::seconds(settings.value(QStringLiteral("locateWindowSeconds")).toInt()));
    return true;
}
