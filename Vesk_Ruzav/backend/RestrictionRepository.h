#pragma once

#include "backend/ParentalFeatureCatalog.h"
#include "backend/Restriction.h"
#include "backend/RestrictionInput.h"
#include "platform/Error.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class GraphQLClient;

// The service refused a write because the revision it was guarded by (ifRev) is no longer the
// restriction's current one.
class RestrictionConflict : public platform::Error {
public:
    QString localizedDescription() const override;
};

// The restriction fields that "AddRestriction" and "UpdateRestriction" send; an absent field is not sent.
struct RestrictionInput {
    std::optional<QString> featureId;
    std::optional<bool> isEnable;
    std::optional<QList<RestrictedItemInput>> restrictedItems;
    std::optional<RestrictionMetadata> metadata;

    // "deviceIds" and each present field ("metadata" as name-value pairs, an empty map or list as an
    // empty list).
    QJsonObject variables(const QStringList& deviceIds) const;
};

// One device's result of a restriction mutation.
struct RestrictionResultResponse {
    QString deviceId;
    bool success = false;
    std::optional<QString> error;
    std::optional<QString> code;
    // The restriction as stored: id, feature, switch and items (without schedules, metadata or names);
    // the mutations ask for no revision or metadata.
    std::optional<Restriction> restriction;

    static std::optional<RestrictionResultResponse> fromJson(const QJsonValue& value, QString* error = nullptr);
};

// The `data` of the three restriction mutations: the member named after the operation.
struct RestrictionMutationResponse {
    std::optional<QList<RestrictionResultResponse>> addRestriction;
    std::optional<QList<RestrictionResultResponse>> updateRestriction;
    std::optional<QList<RestrictionResultResponse>> removeRestriction;

    static std::optional<RestrictionMutationResponse> fromJson(const QJsonValue& value, QString* error = nullptr);
};

// The caller's part of a read-modify-write of one feature's restriction. Every member may be left empty:
// no veto, and an edit that is not given leaves its part as it is.
struct RestrictionEdit {
    // Sees the feature's restriction as the service holds it now (none when there is none); true
    // cancels the write.
    std::function<bool(const std::optional<Restriction>&)> shouldSkip;
    std::function<QList<RestrictedItemInput>(QList<RestrictedItemInput>)> editItems;
    std::function<RestrictionMetadata(RestrictionMetadata)> editMetadata;
    // The same veto for a decision that also depends on another feature's restriction (a switch kept
    // apart from the items it governs): it sees every restriction of the device as read as well.
    std::function<bool(const std::optional<Restriction>&, const QList<Restriction>&)> shouldSkipAmong;
    // Decides the switch written from the restriction as read (none when there is none), in place of the
    // write's own `isEnable`: unset keeps an existing restriction's switch and makes a new one switched off.
    std::function<std::optional<bool>(const std::optional<Restriction>&)> editEnable;
};

// The restriction operations the parental view models call; RestrictionRepository is the one real
// implementation, tests give their own.
class RestrictionRepositoryProtocol {
public:
    virtual ~RestrictionRepositoryProtocol() = default;

    virtual QCoro::Task<QList<Restriction>> fetchRestrictions(QString deviceId) = 0;
    virtual QCoro::Task<bool> toggleFeature(QStringList deviceIds, QString featureId, bool enable) = 0;
    virtual QCoro::Task<bool> toggleAppBlocking(QStringList deviceIds, FeatureConfig feature, bool enable) = 0;
    virtual QCoro::Task<bool> setFeatureEnabled(QStringList deviceIds, QString featureId, bool enable,
                                                std::optional<QList<RestrictedItemInput>> restrictedItems) = 0;
    virtual QCoro::Task<bool> addBlockedUrl(QStringList deviceIds, QString url) = 0;
    virtual QCoro::Task<bool> updateRestrictionItems(QStringList deviceIds, QString featureId,
                                                     std::optional<bool> isEnable, RestrictionEdit edit) = 0;
};

// The one gateway to a device's restrictions on the account service: the read of a device's
// restrictions, the three mutations (which the GraphQL client sends with the parent's unlock token on a
// child's Mac, and refuses there without one), the guarded read-modify-write of one feature's restriction,
// and switching a feature on or off. The operations that take a list of devices read and write each
// device on its own (its own restriction id and revision), one after the other, and stop at the first
// device that is not written: true means every listed device was. It keeps no state and caches nothing.
// GUI thread (the client's).
class RestrictionRepository : public RestrictionRepositoryProtocol {
public:
    // The documents, sent exactly as they are.
    static const QString getDeviceRestrictionsQuery;
    static const QString addRestrictionMutation;
    static const QString updateRestrictionMutation;
    static const QString removeRestrictionMutation;

    // A read asks for pages of this many restrictions, …
    static constexpr int pageLimit = 100;
    // … and gives up (with an error) rather than ask for more than this many pages.
    static constexpr int maximumPages = 100;

    explicit RestrictionRepository(GraphQLClient& client);

    // The composition root's instance (nullptr until it installs one).
    static RestrictionRepository* shared();
    static void setShared(RestrictionRepository* instance);

    // Which list of a mutation's answer to read.
    enum class ResultList { add, update, remove };

    // All the device's restrictions in the service's order, read page by page (offset 0, 100, … with a
    // limit of 100) until a page holds fewer than the limit; a row listed on two pages is kept once.
    // Empty when the service knows no such device. Prints one line with their number.
    QCoro::Task<QList<Restriction>> fetchRestrictions(QString deviceId) override;
    // The same read through any client, without the printed line: none when a page names no device or
    // another device than `deviceId`. Throws as the client does, and when there are too many pages.
    static QCoro::Task<std::optional<QList<Restriction>>> readDeviceRestrictions(GraphQLClient& client,
                                                                               QString deviceId);
    // Creates the restriction on every listed device; the stored restriction, or none.
    QCoro::Task<std::optional<Restriction>> addRestriction(QStringList deviceIds, RestrictionInput input);
    // Updates the restriction `id` on every listed device, guarded by `ifRev` when given.
    QCoro::Task<std::optional<Restriction>> updateRestriction(QStringList deviceIds, std::optional<QString> id,
                                                              RestrictionInput input, std::optional<qint64> ifRev);
    // Removes a restriction, named by its id or its feature, unguarded; true when the service answered
    // with a result.
    QCoro::Task<bool> removeRestriction(QStringList deviceIds, std::optional<QString> restrictionId,
                                        std::optional<QString> featureId);
    // Sends one mutation and judges its results: when every device listed in the variables' "deviceIds"
    // has a result and all succeeded, the first result is returned. Otherwise the first refusal decides:
    // the code "CONFLICT" throws RestrictionConflict, an error text is thrown as a GraphQLError, and a bare
    // refusal (or no result, or a listed device without one) gives none.
    QCoro::Task<std::optional<RestrictionResultResponse>> performRestrictionMutation(QString query,
                                                                                     QJsonObject variables,
                                                                                     ResultList list);

    using Edit = RestrictionEdit;

    // For each device in turn: reads its restrictions, takes the first of `featureId`, asks the veto,
    // applies the edits to its items (as inputs) and metadata, and writes the result to that device: an
    // update guarded by the restriction's revision (`isEnable` unset keeps its own), a guarded removal
    // when nothing is left, a creation (switched off unless `isEnable` is true) when there was none,
    // nothing when there was none and nothing is to be written. A first revision conflict on a device is
    // absorbed by reading it again and repeating the whole edit once. False without device ids, on a veto,
    // or when the service answered without success or without the written restriction.
    QCoro::Task<bool> updateRestrictionItems(QStringList deviceIds, QString featureId, std::optional<bool> isEnable,
                                             Edit edit) override;

    // Switches a feature: the catalogue's whole-application blocks ("block_…_app") go to
    // toggleAppBlocking; every other feature, and any id outside the catalogue, to setFeatureEnabled.
    QCoro::Task<bool> toggleFeature(QStringList deviceIds, QString featureId, bool enable) override;
    // Switches a whole-application block on or off, device by device: first the feature's own restriction
    // (unguarded; on creates it when missing, off writes isEnable false), then in "custom_app_blocker" one
    // block item (ALWAYS) per package of the feature put, or every block item of those packages removed;
    // usage-limit items of the packages stay as they are. When the second step fails or throws, the first
    // is undone (a created restriction removed, an updated one given back its switch) and the toggle
    // answers false or rethrows; when the first fails, nothing more is sent. Switching on answers false,
    // unsent, while "custom_app_blocker" is switched off keeping other blocks: switching it on for one
    // application would bring them all back into force.
    QCoro::Task<bool> toggleAppBlocking(QStringList deviceIds, FeatureConfig feature, bool enable) override;
    // Adds a site to "custom_site_blocking" (switching it on) as the host that validatedDomain makes of
    // the text; false, unsent, for a text it refuses.
    QCoro::Task<bool> addBlockedUrl(QStringList deviceIds, QString url) override;
    // Switching on updates the feature's restriction to enabled (unguarded) or creates it enabled;
    // switching off writes isEnable false on it (unguarded), keeping its items and metadata for the next
    // switch on; true without a request when there is none.
    QCoro::Task<bool> setFeatureEnabled(QStringList deviceIds, QString featureId, bool enable,
                                        std::optional<QList<RestrictedItemInput>> restrictedItems) override;
    QCoro::Task<bool> setFeatureEnabled(QStringList deviceIds, QString featureId, bool enable)
    {
        return setFeatureEnabled(std::move(deviceIds), std::move(featureId), enable, std::nullopt);
    }

    // The package names of a catalogue's whole-application block ("block_youtube_app" …); empty for every
    // other id.
    static QStringList appBlockingPackages(const QString& featureId);

    // The item edits: plain functions from a restriction's items to the new items.

    // Which application items an edit touches: all of a package's, only its blocks, or only its daily
    // usage limits.
    enum class AppItemKind { any, block, usageLimit };
    // A daily usage allowance rather than a block: an application held "always" with a positive duration
    // and no (or an empty) start time. The same test as RestrictedItem::isUsageLimit.
    static bool isUsageLimit(const RestrictedItemInput& item);
    // Appends one application item for the package (the given mode, duration and schedules; a start of
    // `now` in UTC whole seconds only for a quick block; no name) and drops the package's items of the
    // same kind: a usage limit replaces its limit items, a block its block items, so a block and a limit
    // of one application sit side by side. The new item keeps the metadata of the first item it replaces.
    static QList<RestrictedItemInput> putAppItem(QList<RestrictedItemInput> items, const QString& packageName,
                                                 std::optional<BlockingMode> mode, std::optional<qint64> duration,
                                                 std::optional<QList<BlockSchedule>> schedules, QDateTime now);
    // Drops the package's application items of the given kind; everything else keeps its order.
    static QList<RestrictedItemInput> removeAppItems(QList<RestrictedItemInput> items, const QString& packageName,
                                                     AppItemKind kind = AppItemKind::any);
    // Appends a website item for `url` unless one with exactly that value is there.
    static QList<RestrictedItemInput> addWebItem(QList<RestrictedItemInput> items, const QString& url);
    // Drops every website item whose value is `url`.
    static QList<RestrictedItemInput> removeWebItems(QList<RestrictedItemInput> items, const QString& url);

private:
    QCoro::Task<bool> updateDeviceItems(QString deviceId, QString featureId, std::optional<bool> isEnable,
                                        const Edit& edit);
    QCoro::Task<bool> writeEdited(QString deviceId, QString featureId, std::optional<bool> isEnable, const Edit& edit);
    QCoro::Task<bool> toggleDeviceAppBlocking(QString deviceId, QString featureId, QStringList packageNames,
                                              bool enable);
    QCoro::Task<bool> setDeviceFeatureEnabled(QString deviceId, QString featureId, bool enable,
                                              std::optional<QList<RestrictedItemInput>> restrictedItems);

    GraphQLClient& m_client;
};
