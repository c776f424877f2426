#pragma once

#include "backend/Logger.h"
#include "platform/Defaults.h"
#include "platform/Keychain.h"

#include <QString>

#include <optional>

// Owns the account's access token and clears the whole session (the five session items of
// StorageKeys::sessionService). Used on the GUI thread; the static reads may run on any thread.
// Tokens never reach a log line.
class TokenStorage {
public:
    explicit TokenStorage(platform::Keychain& keychain);
    virtual ~TokenStorage() = default;
    TokenStorage(const TokenStorage&) = delete;
    TokenStorage& operator=(const TokenStorage&) = delete;

    QString service() const { return m_service; }

    // Stores the access token. Throws VeskIdError::invalidToken when the Keychain refuses it; the
    // previous token then stays stored.
    virtual void storeAccessToken(const QString& token);
    virtual std::optional<QString> accessToken();
    // Deletes every session item, whatever the Keychain answers.
    virtual void clearAll();
    // True when an access token is stored, the empty text included.
    virtual bool hasAccessToken();
    // Replaces the item of `account` (accessible after first unlock); false when the Keychain refused,
    // in which case the old value stays.
    virtual bool write(const QString& account, const QString& value);
    // The item's value; nothing when it is missing, unreadable or not UTF-8.
    virtual std::optional<QString> read(const QString& account);

    // The stored access token, read straight from the Keychain: whether a session exists. Any thread.
    static std::optional<QString> currentAccessToken(platform::Keychain& keychain);

    // Removes a session that an earlier installation left in the Keychain (which outlives the
    // application's removal, while user defaults do not). Called once at start-up, before the session is
    // restored.
    static void purgeOnFreshInstall(platform::Keychain& keychain, platform::Defaults& userDefaults);

private:
    platform::Keychain& m_keychain;
    const QString m_service;
    const Logger m_logger;
};
