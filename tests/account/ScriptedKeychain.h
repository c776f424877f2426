#pragma once

// A keychain for the account tests: an in-memory keychain whose answers a test can override per
// operation, store and service, and which records every call it receives.

#include "platform/MemoryKeychain.h"

#include <QList>
#include <QString>

#include <optional>

class ScriptedKeychain : public platform::Keychain {
public:
    enum class Op { copy, add, update, remove };

    struct Call {
        Op op;
        bool dataProtection;
        QString service;
        QString account;
    };

    explicit ScriptedKeychain(bool dataProtectionEntitled = true)
        : inner(dataProtectionEntitled)
    {
    }

    // Every later call of `op` on that store (and, when given, that service) answers `status` without
    // reaching the inner keychain.
    void fail(Op op, bool dataProtection, platform::OSStatus status, std::optional<QString> service = std::nullopt)
    {
        m_failures.append({op, dataProtection, status, std::move(service)});
    }
    void clearFailures() { m_failures.clear(); }

    int count(Op op, bool dataProtection, const std::optional<QString>& service = std::nullopt) const
    {
        int n = 0;
        for (const Call& call : calls)
            n += call.op == op && call.dataProtection == dataProtection && (!service || *service == call.service);
        return n;
    }

    // The item as stored (data requested), nothing when the store holds none.
    std::optional<platform::KeychainItem> peek(const QString& service, const QString& account, bool dataProtection)
    {
        platform::KeychainQuery query = platform::KeychainQuery::item(service, account);
        query.useDataProtection = dataProtection;
        query.returnData = true;
        QList<platform::KeychainItem> found;
        if (inner.copyMatching(query, &found) != platform::keychain::success)
            return std::nullopt;
        return found.first();
    }

    // Puts an item straight into one store.
    void seed(const QString& service, const QString& account, const QByteArray& data, bool dataProtection,
              std::optional<QString> accessible = std::nullopt)
    {
        platform::KeychainQuery item = platform::KeychainQuery::item(service, account);
        item.useDataProtection = dataProtection;
        item.data = data;
        item.accessible = std::move(accessible);
        inner.add(item);
    }

    platform::OSStatus copyMatching(const platform::KeychainQuery& query, QList<platform::KeychainItem>* out) override
    {
        if (auto forced = record(Op::copy, query))
            return *forced;
        return inner.copyMatching(query, out);
    }
    platform::OSStatus add(const platform::KeychainQuery& item) override
    {
        if (auto forced = record(Op::add, item))
            return *forced;
        return inner.add(item);
    }
    platform::OSStatus update(const platform::KeychainQuery& query, const platform::KeychainQuery& changes) override
    {
        if (auto forced = record(Op::update, query))
            return *forced;
        return inner.update(query, changes);
    }
    platform::OSStatus remove(const platform::KeychainQuery& query) override
    {
        if (auto forced = record(Op::remove, query))
            return *forced;
        return inner.remove(query);
    }

    platform::MemoryKeychain inner;
    QList<Call> calls;

private:
    struct Failure {
        Op op;
        bool dataProtection;
        platform::OSStatus status;
        std::optional<QString> service;
    };

    std::optional<platform::OSStatus> record(Op op, const platform::KeychainQuery& query)
    {
        const bool dataProtection = query.useDataProtection.value_or(false);
        const QString service = query.service.value_or(QString());
        calls.append({op, dataProtection, service, query.account.value_or(QString())});
        for (const Failure& f : m_failures) {
            if (f.op == op && f.dataProtection == dataProtection && (!f.service || *f.service == service))
                return f.status;
        }
        return std::nullopt;
    }

    QList<Failure> m_failures;
};
