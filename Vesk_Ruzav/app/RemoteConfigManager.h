#pragma once

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include "platform/ServiceDefaults.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QJSEngine;
class QNetworkAccessManager;
class QQmlEngine;
class VeskIdManager;
class VpnTorList;

namespace platform {
class Clock;
class Defaults;
class Timer;
} // namespace platform

// The few values the maker controls without a release: whether the running version is the one under
// review, the accounts that may skip the uninstall-protection cooldown, the support chat number, and the
// remote part of the VPN and Tor block list.
//
// The values come as one JSON document, an object of text members named by the keys below, signed with
// the maker's signing key (the one the update archives are signed with) and fetched from the machine's
// configured address ("remote-values" in /etc/vesk-redav/services.conf: https, plain http only for this
// machine's loopback addresses; else the build's address) as the envelope
// platform::CodeSignature::signedDocumentEnvelope() describes. The user's own settings cannot move it: whoever
// serves the values decides whose uninstall protection may skip its cooldown. A member may be missing (its default
// applies); the block list may also be given as the JSON object itself. The member "issued_at" dates the
// document (an ISO 8601 date and time with its zone, "2026-12-01T08:00:00Z"); a signed document older than
// the newest one seen (the activated one, or a later one an update check fetched) is refused, so that an
// old document cannot be served again in place of a newer one. A document without the member counts as
// older than any dated one; while none is dated, undated ones follow each other as before. Every start
// fetches. A fetch whose
// signature checks is activated: the envelope is kept under "remote_config_activated", the values are
// published, and the block list is handed to the VPN and Tor list. A failed fetch (no answer, no envelope,
// a signature that does not check, a document that does not read or is older) changes nothing: the last activated
// values stay, also across a restart (they are published again when the manager is made, after their
// signature has been checked again), and only before the first successful fetch the defaults apply. The
// first failed fetch (at the start or in an update check) after the start or a successful fetch logs one
// warning (category "vesk.app.remoteconfig"); the failures after it are silent until a fetch succeeds. A
// stored copy whose signature no longer checks is not used: the defaults apply until the next successful
// fetch.
//
// While the application runs, the document is fetched again every 15 minutes; when the block list in it
// changed, the fetched values are activated and the new list handed over at once. Other changed values
// take effect at the next start.
//
// GUI thread only.
class RemoteConfigManager : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool isUnderReview READ isUnderReview NOTIFY isUnderReviewChanged)
    Q_PROPERTY(QStringList cooldownWhitelistIds READ cooldownWhitelistIds NOTIFY cooldownWhitelistIdsChanged)
    Q_PROPERTY(QString whatsAppSupportNumber READ whatsAppSupportNumber NOTIFY whatsAppSupportNumberChanged)

public:
    // The remote keys.
    static constexpr const char* reviewVersionKey = "review_version";
    static constexpr const char* cooldownWhitelistKey = "uninstall_cooldown_whitelist";
    static constexpr const char* supportNumberKey = "ruzav_wa_support";
    static constexpr const char* vpnTorListKey = "vpn_tor_list";
    static constexpr const char* issuedAtKey = "issued_at";

    // The build's fetch address (the machine's configuration moves it).
    static constexpr const char* defaultAddress = platform::serviceDefaults::remoteValues;
    // Settings in the standard defaults, with their built-in values.
    static constexpr const char* supportNumberSettingKey = "support_chat_number";
    static constexpr const char* defaultSupportNumber = "+1 202 555 0147";
    static constexpr const char* chatHostSettingKey = "support_chat_host";
    static constexpr const char* defaultChatHost = "wa.me";
    // The last fetch that was activated: its signed envelope, as text.
    static constexpr const char* activatedValuesKey = "remote_config_activated";

    static constexpr std::chrono::seconds fetchTimeout{30};
    static constexpr std::chrono::minutes updateCheckInterval{15};

    // The signed-in account's profile id; none when nobody is signed in (or the profile is not loaded).
    using SignedInProfileId = std::function<std::optional<QString>()>;

    // `runningVersion` is the main bundle's "CFBundleShortVersionString" (empty when it has none);
    // `publicKey` checks the configuration's signature (platform::builtInSigningPublicKey() in the
    // application). Publishes the last activated values, or the defaults when none were ever activated or
    // the stored copy does not check.
    RemoteConfigManager(platform::Clock& clock, platform::Defaults& standardDefaults, VpnTorList& vpnTorList,
                        QString runningVersion, SignedInProfileId signedInProfileId, QByteArray publicKey,
                        QObject* parent = nullptr);
    ~RemoteConfigManager() override;

    // The composition root's instance (nullptr until it installs one).
    static RemoteConfigManager* shared();
    static void setShared(RemoteConfigManager* instance);
    // The QML singleton: the shared instance.
    static RemoteConfigManager* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);
    // What a session gives as the signed-in profile id: the profile's id while authenticated.
    static SignedInProfileId profileIdOf(const VeskIdManager& idManager);
    // The short version text of an information dictionary, or the empty text.
    static QString shortVersionOf(const QVariantMap& infoDictionary);

    // Fetches and activates (the caller need not wait), and starts the update checks once.
    void start();
    // One fetch, activated when it succeeds.
    QCoro::Task<> fetchAndActivate();
    // One update check: a fetch whose changed block list is activated and handed over at once.
    QCoro::Task<> checkForUpdates();

    bool isUnderReview() const { return m_isUnderReview; }
    QStringList cooldownWhitelistIds() const { return m_cooldownWhitelistIds; }
    QString whatsAppSupportNumber() const { return m_whatsAppSupportNumber; }

    // True when someone is signed in and the profile's id is one of cooldownWhitelistIds.
    Q_INVOKABLE bool isCooldownWhitelisted() const;
    // The support chat link: "https://<chat host>/<digits of the number>"; none without a digit.
    std::optional<QUrl> whatsAppSupportURL() const;

    // The fetch address in effect: the one set for a test or a trial run, else the machine's configured
    // one, else the build's.
    QUrl address() const;
    // Tests and trial runs: the address fetched from now on (nothing: the machine's or the build's again).
    void setAddress(std::optional<QUrl> address);
    // The chat host in effect.
    QString chatHost() const;

    // The list of a whitelist text: split at ",", each piece trimmed of blanks, empty pieces dropped.
    static QStringList whitelistOf(const QString& text);
    // `text` less the blanks (spaces and tabs, not line breaks) at both ends.
    static QString trimmedOfBlanks(const QString& text);

signals:
    void isUnderReviewChanged();
    void cooldownWhitelistIdsChanged();
    void whatsAppSupportNumberChanged();

private:
    struct Fetched {
        std::optional<QMap<QString, QString>> values;
        QString error;
        // The envelope the values came in.
        QByteArray envelope;
    };
    QCoro::Task<Fetched> fetch();
    // Logs the first failure after a success (or the start) as a warning; a success ends the silence.
    void noteOutcome(const Fetched& fetched);
    // The values of a signed envelope whose signature checks with m_publicKey.
    std::optional<QMap<QString, QString>> verifiedValuesOf(const QByteArray& envelope, QString* error) const;
    static std::optional<QMap<QString, QString>> valuesOf(const QByteArray& document, QString* error);
    // The issue time of values that valuesOf read; none for an undated document.
    static std::optional<QDateTime> issueTimeOf(const QMap<QString, QString>& values);

    QString valueOf(const QMap<QString, QString>& values, const char* key) const;
    void activate(const QByteArray& envelope);
    void publish(const QMap<QString, QString>& values);

    platform::Clock& m_clock;
    platform::Defaults& m_defaults;
    VpnTorList& m_vpnTorList;
    const QString m_runningVersion;
    SignedInProfileId m_signedInProfileId;
    const QByteArray m_publicKey;
    std::optional<QUrl> m_address;
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::unique_ptr<platform::Timer> m_updateChecks;
    // The values of the last successful fetch (or, before one, the last activated ones): what an update
    // check compares against.
    QMap<QString, QString> m_lastFetched;
    // The issue time of the newest document taken (the activated one at first); none while every one
    // taken was undated.
    std::optional<QDateTime> m_newestIssue;
    int m_fetchesRunning = 0;
    // A failed fetch has been reported and no fetch has succeeded since.
    bool m_failureReported = false;

    bool m_isUnderReview = false;
    QStringList m_cooldownWhitelistIds;
    QString m_whatsAppSupportNumber;
};
