#pragma once

#include "support/FakeAccountService.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QString>

#include <chrono>
#include <deque>
#include <functional>

// The restriction operations of the account service over a FakeAccountService, with state: each
// device's restrictions in their wire form, answered by "GetDeviceRestrictions" (paged by offset and
// limit) and changed by "AddRestriction", "UpdateRestriction" and "RemoveRestriction" as the service
// would (new ids, a revision raised by every write, a stale "ifRev" refused with the code "CONFLICT").
// Tests may queue answers that take the place of the next mutations' (a failure, say), and may change a
// device's restrictions between a read and the write that follows it. Every member is safe to call while
// the server answers.
class ScriptedRestrictionService {
public:
    // The queries are the exact documents the code under test sends.
    ScriptedRestrictionService(FakeAccountService& service, QString readQuery, QString addQuery, QString updateQuery,
                               QString removeQuery)
        : m_service(service)
        , m_read(std::move(readQuery))
        , m_add(std::move(addQuery))
        , m_update(std::move(updateQuery))
        , m_remove(std::move(removeQuery))
    {
        m_service.answer(m_read, [this](const FakeAccountService::Request& r) { return serveRead(r); });
        m_service.answer(m_add, [this](const FakeAccountService::Request& r) { return serveMutation(r, Kind::add); });
        m_service.answer(m_update, [this](const FakeAccountService::Request& r) { return serveMutation(r, Kind::update); });
        m_service.answer(m_remove, [this](const FakeAccountService::Request& r) { return serveMutation(r, Kind::remove); });
    }

    // A device the service knows, with these restrictions (wire form; "id" and "rev" as given).
    void setRestrictions(const QString& deviceId, QJsonArray restrictions)
    {
        QMutexLocker lock(&m_mutex);
        m_devices[deviceId] = std::move(restrictions);
    }
    QJsonArray restrictions(const QString& deviceId) const
    {
        QMutexLocker lock(&m_mutex);
        return m_devices.value(deviceId);
    }
    // The first restriction of `featureId` on the device (an empty object when there is none).
    QJsonObject restriction(const QString& deviceId, const QString& featureId) const
    {
        for (const QJsonValue& value : restrictions(deviceId)) {
            if (value.toObject().value("featureId").toString() == featureId)
                return value.toObject();
        }
        return {};
    }

    // The next mutations (any of the three) get these answers instead, one each, and change nothing.
    void queueMutationAnswer(FakeAccountService::Answer answer)
    {
        QMutexLocker lock(&m_mutex);
        m_queued.push_back(std::move(answer));
    }
    // Runs on the server's thread after each read has been answered (the test may change the state).
    void afterRead(std::function<void(ScriptedRestrictionService&)> hook)
    {
        QMutexLocker lock(&m_mutex);
        m_afterRead = std::move(hook);
    }

    // Every read is answered only after this wait (none by default).
    void setReadDelay(std::chrono::milliseconds delay)
    {
        QMutexLocker lock(&m_mutex);
        m_readDelay = delay;
    }

    int reads() const { return m_service.count(m_read); }
    int writes() const { return m_service.count(m_add) + m_service.count(m_update) + m_service.count(m_remove); }

    // The variables of every request of `query`, in order.
    QList<QJsonObject> variablesOf(const QString& query) const
    {
        QList<QJsonObject> result;
        for (const FakeAccountService::Request& request : m_service.graphQLRequests()) {
            const QJsonObject body = FakeAccountService::bodyOf(request);
            if (body.value("query").toString() == query)
                result << body.value("variables").toObject();
        }
        return result;
    }

    // A result entry of a mutation.
    static QJsonObject result(const QString& deviceId, bool success, std::optional<QString> code = std::nullopt,
                              std::optional<QString> error = std::nullopt)
    {
        QJsonObject entry{{"deviceId", deviceId}, {"success", success}};
        if (code)
            entry.insert("code", *code);
        if (error)
            entry.insert("error", *error);
        return entry;
    }

private:
    enum class Kind { add, update, remove };

    FakeAccountService::Answer serveRead(const FakeAccountService::Request& request)
    {
        const QJsonObject variables = FakeAccountService::bodyOf(request).value("variables").toObject();
        const QString deviceId = variables.value("deviceId").toString();
        FakeAccountService::Answer answer;
        std::function<void(ScriptedRestrictionService&)> hook;
        {
            QMutexLocker lock(&m_mutex);
            if (!m_devices.contains(deviceId)) {
                answer = FakeAccountService::Answer::data(QJsonObject{{"device", QJsonValue::Null}});
            } else {
                const qsizetype offset = qMax(0, variables.value("offset").toInt(0));
                const qsizetype limit = qMax(0, variables.value("limit").toInt(100));
                const QJsonArray all = m_devices.value(deviceId);
                QJsonArray page;
                for (qsizetype i = offset; i < all.size() && i < offset + limit; ++i)
                    page.append(all.at(i));
                answer = FakeAccountService::Answer::data(QJsonObject{
                    {"device", QJsonObject{{"id", deviceId}, {"deviceName", "Mac"}, {"restrictions", page}}}});
            }
            hook = m_afterRead;
            answer.delay = m_readDelay;
        }
        if (hook)
            hook(*this);
        return answer;
    }

    static QString memberOf(Kind kind)
    {
        return kind == Kind::add ? "addRestriction" : kind == Kind::update ? "updateRestriction" : "removeRestriction";
    }

    FakeAccountService::Answer serveMutation(const FakeAccountService::Request& request, Kind kind)
    {
        QMutexLocker lock(&m_mutex);
        if (!m_queued.empty()) {
            FakeAccountService::Answer answer = m_queued.front();
            m_queued.pop_front();
            return answer;
        }
        const QJsonObject variables = FakeAccountService::bodyOf(request).value("variables").toObject();
        const QJsonArray deviceIds = variables.value("deviceIds").toArray();
        const QString first = deviceIds.isEmpty() ? QString() : deviceIds.first().toString();
        QJsonArray& list = m_devices[first];
        const auto refuse = [&](const QString& code) {
            return FakeAccountService::Answer::data(
                QJsonObject{{memberOf(kind), QJsonArray{result(first, false, code, "refused")}}});
        };
        const auto answerWith = [&](const QJsonObject& stored) {
            QJsonObject entry = result(first, true);
            if (kind != Kind::remove)
                entry.insert("restriction", stored);
            return FakeAccountService::Answer::data(QJsonObject{{memberOf(kind), QJsonArray{entry}}});
        };

        if (kind == Kind::add) {
            QJsonObject stored{{"id", QStringLiteral("r%1").arg(++m_nextId)}, {"rev", 1}};
            fill(stored, variables);
            list.append(stored);
            return answerWith(stored);
        }
        const QString id = variables.value(kind == Kind::update ? "id" : "restrictionId").toString();
        for (qsizetype i = 0; i < list.size(); ++i) {
            QJsonObject stored = list.at(i).toObject();
            const bool match = !id.isEmpty() ? stored.value("id").toString() == id
                                             : stored.value("featureId") == variables.value("featureId");
            if (!match)
                continue;
            if (variables.contains("ifRev") && variables.value("ifRev").toInteger() != stored.value("rev").toInteger())
                return refuse("CONFLICT");
            if (kind == Kind::remove) {
                list.removeAt(i);
                return answerWith(stored);
            }
            fill(stored, variables);
            stored.insert("rev", stored.value("rev").toInteger() + 1);
            list.replace(i, stored);
            return answerWith(stored);
        }
        return refuse("NOT_FOUND");
    }

    // The restriction's fields from a write's variables, as the service stores them.
    void fill(QJsonObject& stored, const QJsonObject& variables)
    {
        for (const char* key : {"featureId", "isEnable", "metadata"}) {
            if (variables.contains(key))
                stored.insert(key, variables.value(key));
        }
        if (variables.contains("restrictedItems")) {
            QJsonArray items;
            for (const QJsonValue& value : variables.value("restrictedItems").toArray()) {
                QJsonObject item = value.toObject();
                item.insert("id", QStringLiteral("i%1").arg(++m_nextId));
                items.append(item);
            }
            stored.insert("restrictedItems", items);
        }
    }

    FakeAccountService& m_service;
    const QString m_read;
    const QString m_add;
    const QString m_update;
    const QString m_remove;
    mutable QMutex m_mutex;
    QMap<QString, QJsonArray> m_devices;
    std::deque<FakeAccountService::Answer> m_queued;
    std::function<void(ScriptedRestrictionService&)> m_afterRead;
    int m_nextId = 0;
    std::chrono::milliseconds m_readDelay{0};
};
