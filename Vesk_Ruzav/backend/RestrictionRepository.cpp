#include "backend/RestrictionRepository.h"

#include "backend/DomainName.h"
#include "backend/GraphQLClient.h"
#include "backend/GraphQLError.h"
#include "backend/JsonFields.h"
#include "backend/NameValueInputs.h"
#include "backend/RestrictionWire.h"
#include "platform/Console.h"

#include <QJsonArray>
#include <QSet>

#include <algorithm>
#include <exception>

namespace {

RestrictionRepository*& sharedRestrictionRepository()
{
    static RestrictionRepository* instance = nullptr;
    return instance;
}

const QString appBlockerFeature = QStringLiteral("custom_app_blocker");
const QString siteBlockerFeature = QStringLiteral("custom_site_blocking");

QJsonArray textList(const QStringList& texts)
{
    return QJsonArray::fromStringList(texts);
}

// The mutations ask only for the restriction's id, feature, switch and items with their id, type, value,
// mode, start and duration: anything else an answer may carry is not part of the result.
Restriction asMutationResult(Restriction restriction)
{
    restriction.metadata.reset();
    restriction.rev.reset();
    for (RestrictedItem& item : restriction.restrictedItems) {
        item.schedules.clear();
        item.metadata.reset();
        item.name.reset();
    }
    return restriction;
}

bool readResultList(const QJsonObject& object, const QString& key,
                    std::optional<QList<RestrictionResultResponse>>& out, QString* error)
{
    using namespace accountjson;
    out.reset();
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isArray())
        return fail(error, mistyped(key, "a list"));
    QList<RestrictionResultResponse> results;
    const QJsonArray array = value.toArray();
    for (qsizetype i = 0; i < array.size(); ++i) {
        QString fault;
        auto result = RestrictionResultResponse::fromJson(array.at(i), &fault);
        if (!result)
            return fail(error, QStringLiteral("%1[%2]: %3").arg(key).arg(i).arg(fault));
        results << *result;
    }
    out = results;
    return true;
}

std::optional<Restriction> firstOf(const QList<Restriction>& restrictions, const QString& featureId)
{
    const Restriction* found = firstRestriction(restrictions, featureId);
    return found ? std::optional<Restriction>(*found) : std::nullopt;
}

} // namespace

QString RestrictionConflict::localizedDescription() const
{
    return QStringLiteral("The restriction was changed meanwhile (stale revision).");
}

QJsonObject RestrictionInput::variables(const QStringList& deviceIds) const
{
    QJsonObject variables{{QStringLiteral("deviceIds"), textList(deviceIds)}};
    if (featureId)
        variables.insert(QStringLiteral("featureId"), *featureId);
    if (isEnable)
        variables.insert(QStringLiteral("isEnable"), *isEnable);
    if (metadata)
        variables.insert(QStringLiteral("metadata"), nameValueInputs(*metadata));
    if (restrictedItems)
        variables.insert(QStringLiteral("restrictedItems"), restrictedItemInputsToWire(*restrictedItems));
    return variables;
}

std::optional<RestrictionResultResponse> RestrictionResultResponse::fromJson(const QJsonValue& value, QString* error)
{
    using namespace accountjson;
    QJsonObject object;
    if (!readObject(value, object, error))
        return std::nullopt;
    RestrictionResultResponse result;
    if (!readText(object, QStringLiteral("deviceId"), result.deviceId, error)
        || !readBool(object, QStringLiteral("success"), result.success, error))
        return std::nullopt;
    if (!readOptionalText(object, QStringLiteral("error"), result.error, error)
        || !readOptionalText(object, QStringLiteral("code"), result.code, error))
        return std::nullopt;
    const QJsonValue restriction = object.value(QStringLiteral("restriction"));
    if (!restriction.isUndefined() && !restriction.isNull()) {
        QString fault;
        auto read = restrictionFromWire(restriction, &fault);
        if (!read) {
            fail(error, QStringLiteral("restriction: ") + fault);
            return std::nullopt;
        }
        result.restriction = asMutationResult(*read);
    }
    return result;
}

std::optional<RestrictionMutationResponse> RestrictionMutationResponse::fromJson(const QJsonValue& value, QString* error)
{
    using namespace accountjson;
    QJsonObject object;
    if (!readObject(value, object, error))
        return std::nullopt;
    RestrictionMutationResponse response;
    if (!readResultList(object, QStringLiteral("addRestriction"), response.addRestriction, error)
        || !readResultList(object, QStringLiteral("updateRestriction"), response.updateRestriction, error)
        || !readResultList(object, QStringLiteral("removeRestriction"), response.removeRestriction, error))
        return std::nullopt;
    return response;
}

const QString RestrictionRepository::getDeviceRestrictionsQuery = QStringLiteral(
    "query GetDeviceRestrictions($deviceId: ID!, $offset: Int, $limit: Int) {\n"
    "  device(id: $deviceId) {\n"
    "    id\n"
    "    deviceName\n"
    "    dnsSettings {\n"
    "      dnsUrl\n"
    "    }\n"
    "    restrictions(offset: $offset, limit: $limit) {\n"
    "      id\n"
    "      featureId\n"
    "      isEnable\n"
    "      rev\n"
    "      metadata {\n"
    "        name\n"
    "        value\n"
    "      }\n"
    "      restrictedItems {\n"
    "        id\n"
    "        type\n"
    "        value\n"
    "        blockingMode\n"
    "        startTimestamp\n"
    "        duration\n"
    "        name\n"
    "        metadata {\n"
    "          name\n"
    "          value\n"
    "        }\n"
    "        schedules {\n"
    "          name\n"
    "          startTime\n"
    "          endTime\n"
    "          daysOfWeek\n"
    "          isEnabled\n"
    "        }\n"
    "      }\n"
    "    }\n"
    "  }\n"
    "}");

const QString RestrictionRepository::addRestrictionMutation = QStringLiteral(
    "mutation AddRestriction($deviceIds: [ID!]!, $featureId: String, $isEnable: Boolean, $metadata: [NameValueInput!], $restrictedItems: [RestrictedItemInput!]) {\n"
    "  addRestriction(deviceIds: $deviceIds, featureId: $featureId, isEnable: $isEnable, metadata: $metadata, restrictedItems: $restrictedItems) {\n"
    "    deviceId\n"
    "    success\n"
    "    error\n"
    "    code\n"
    "    restriction {\n"
    "      id\n"
    "      featureId\n"
    "      isEnable\n"
    "      restrictedItems {\n"
    "        id\n"
    "        type\n"
    "        value\n"
    "        blockingMode\n"
    "        startTimestamp\n"
    "        duration\n"
    "      }\n"
    "    }\n"
    "  }\n"
    "}");

const QString RestrictionRepository::updateRestrictionMutation = QStringLiteral(
    "mutation UpdateRestriction($deviceIds: [ID!]!, $id: ID, $featureId: String, $isEnable: Boolean, $metadata: [NameValueInput!], $restrictedItems: [RestrictedItemInput!], $ifRev: Int) {\n"
    "  updateRestriction(deviceIds: $deviceIds, id: $id, featureId: $featureId, isEnable: $isEnable, metadata: $metadata, restrictedItems: $restrictedItems, ifRev: $ifRev) {\n"
    "    deviceId\n"
    "    success\n"
    "    error\n"
    "    code\n"
    "    restriction {\n"
    "      id\n"
    "      featureId\n"
    "      isEnable\n"
    "      restrictedItems {\n"
    "        id\n"
    "        type\n"
    "        value\n"
    "        blockingMode\n"
    "        startTimestamp\n"
    "        duration\n"
    "      }\n"
    "    }\n"
    "  }\n"
    "}");

const QString RestrictionRepository::removeRestrictionMutation = QStringLiteral(
    "mutation RemoveRestriction($deviceIds: [ID!]!, $restrictionId: ID, $featureId: String, $ifRev: Int) {\n"
    "  removeRestriction(deviceIds: $deviceIds, restrictionId: $restrictionId, featureId: $featureId, ifRev: $ifRev) {\n"
    "    deviceId\n"
    "    success\n"
    "    error\n"
    "    code\n"
    "  }\n"
    "}");

RestrictionRepository::RestrictionRepository(GraphQLClient& client)
    : m_client(client)
{
}

RestrictionRepository* RestrictionRepository::shared()
{
    return sharedRestrictionRepository();
}

void RestrictionRepository::setShared(RestrictionRepository* instance)
{
    sharedRestrictionRepository() = instance;
}

QCoro::Task<QList<Restriction>> RestrictionRepository::fetchRestrictions(QString deviceId)
{
    const QList<Restriction> restrictions = (co_await readDeviceRestrictions(m_client, deviceId)).value_or(QList<Restriction>{});
    platform::consoleLine(QStringLiteral("[RestrictionRepository] Fetched %1 restrictions for device: %2")
                              .arg(restrictions.size())
                              .arg(deviceId));
    co_return restrictions;
}

QCoro::Task<std::optional<QList<Restriction>>> RestrictionRepository::readDeviceRestrictions(GraphQLClient& client,
                                                                                          QString deviceId)
{
    QList<Restriction> restrictions;
    QSet<QString> seen;
    qint64 offset = 0;
    for (int page = 0;; ++page) {
        if (page == maximumPages)
            throw GraphQLError::graphQLError(QStringLiteral("The device holds more restrictions than can be read"));
        const QJsonObject variables{{QStringLiteral("deviceId"), deviceId},
                                    {QStringLiteral("offset"), offset},
                                    {QStringLiteral("limit"), pageLimit}};
        const DeviceRestrictionsResponse response =
            co_await client.execute<DeviceRestrictionsResponse>(getDeviceRestrictionsQuery, variables);
        if (!response.device || response.device->id != deviceId)
            co_return std::nullopt;
        const QList<Restriction> rows = response.restrictions();
        // A row that a write moved across the page boundary meanwhile is listed once.
        bool added = false;
        for (const Restriction& row : rows) {
            if (!seen.contains(row.id)) {
                seen.insert(row.id);
                restrictions << row;
                added = true;
            }
        }
        // The next page starts after the rows received. A short or empty page is the last; so is one that
        // adds nothing new (a service that ignores the offset answers the same rows again).
        offset += rows.size();
        if (rows.size() < pageLimit || !added)
            break;
    }
    co_return restrictions;
}

QCoro::Task<std::optional<Restriction>> RestrictionRepository::addRestriction(QStringList deviceIds,
                                                                              RestrictionInput input)
{
    const std::optional<RestrictionResultResponse> result =
        co_await performRestrictionMutation(addRestrictionMutation, input.variables(deviceIds), ResultList::add);
    co_return result ? result->restriction : std::nullopt;
}

QCoro::Task<std::optional<Restriction>> RestrictionRepository::updateRestriction(QStringList deviceIds,
                                                                                 std::optional<QString> id,
                                                                                 RestrictionInput input,
                                                                                 std::optional<qint64> ifRev)
{
    QJsonObject variables = input.variables(deviceIds);
    if (id)
        variables.insert(QStringLiteral("id"), *id);
    if (ifRev)
        variables.insert(QStringLiteral("ifRev"), *ifRev);
    const std::optional<RestrictionResultResponse> result =
        co_await performRestrictionMutation(updateRestrictionMutation, variables, ResultList::update);
    co_return result ? result->restriction : std::nullopt;
}

QCoro::Task<bool> RestrictionRepository::removeRestriction(QStringList deviceIds, std::optional<QString> restrictionId,
                                                           std::optional<QString> featureId)
{
    QJsonObject variables{{QStringLiteral("deviceIds"), textList(deviceIds)}};
    if (restrictionId)
        variables.insert(QStringLiteral("restrictionId"), *restrictionId);
    if (featureId)
        variables.insert(QStringLiteral("featureId"), *featureId);
    const std::optional<RestrictionResultResponse> result =
        co_await performRestrictionMutation(removeRestrictionMutation, variables, ResultList::remove);
    co_return result.has_value();
}

QCoro::Task<std::optional<RestrictionResultResponse>>
RestrictionRepository::performRestrictionMutation(QString query, QJsonObject variables, ResultList list)
{
    const RestrictionMutationResponse response =
        co_await m_client.execute<RestrictionMutationResponse>(query, variables);
    const std::optional<QList<RestrictionResultResponse>>& results = list == ResultList::add ? response.addRestriction
        : list == ResultList::update                                                         ? response.updateRestriction
                                                                                             : response.removeRestriction;
    if (!results || results->isEmpty())
        co_return std::nullopt;
    // The write counts only when every listed device took it: the first refusal in the answer decides.
    for (const RestrictionResultResponse& result : *results) {
        if (result.success)
            continue;
        if (result.code == QLatin1String("CONFLICT"))
            throw RestrictionConflict();
        if (result.error)
            throw GraphQLError::graphQLError(*result.error);
        co_return std::nullopt;
    }
    // A device that the answer does not mention was not written.
    for (const QJsonValue& deviceId : variables.value(QStringLiteral("deviceIds")).toArray()) {
        const bool answered = std::any_of(results->cbegin(), results->cend(), [&](const RestrictionResultResponse& r) {
            return r.deviceId == deviceId.toString();
        });
        if (!answered)
            co_return std::nullopt;
    }
    co_return results->first();
}

QCoro::Task<bool> RestrictionRepository::updateRestrictionItems(QStringList deviceIds, QString featureId,
                                                                std::optional<bool> isEnable, Edit edit)
{
    if (deviceIds.isEmpty())
        co_return false;
    // Each device holds its own restriction with its own id and revision: one read-modify-write each.
    for (const QString& deviceId : std::as_const(deviceIds)) {
        if (!co_await updateDeviceItems(deviceId, featureId, isEnable, edit))
            co_return false;
    }
    co_return true;
}

QCoro::Task<bool> RestrictionRepository::updateDeviceItems(QString deviceId, QString featureId,
                                                           std::optional<bool> isEnable, const Edit& edit)
{
    try {
        co_return co_await writeEdited(deviceId, featureId, isEnable, edit);
    } catch (const RestrictionConflict&) {
        // Someone else wrote meanwhile: read what the service holds now and make the same edit on it,
        // once. Falls through to the repetition below (a coroutine cannot await inside a handler).
    }
    co_return co_await writeEdited(deviceId, featureId, isEnable, edit);
}

QCoro::Task<bool> RestrictionRepository::writeEdited(QString deviceId, QString featureId,
                                                     std::optional<bool> isEnable, const Edit& edit)
{
    const QStringList deviceIds{deviceId};
    const QList<Restriction> restrictions = co_await fetchRestrictions(deviceId);
    const std::optional<Restriction> found = firstOf(restrictions, featureId);
    if (edit.shouldSkip && edit.shouldSkip(found))
        co_return false;
    if (edit.shouldSkipAmong && edit.shouldSkipAmong(found, restrictions))
        co_return false;
    if (edit.editEnable)
        isEnable = edit.editEnable(found);

    QList<RestrictedItemInput> items = found ? RestrictedItemInput::from(found->restrictedItems)
                                             : QList<RestrictedItemInput>{};
    if (edit.editItems)
        items = edit.editItems(std::move(items));
    RestrictionMetadata metadata = found ? found->metadata.value_or(RestrictionMetadata{}) : RestrictionMetadata{};
    if (edit.editMetadata)
        metadata = edit.editMetadata(std::move(metadata));

    if (found) {
        if (items.isEmpty() && metadata.isEmpty()) {
            QJsonObject variables{{QStringLiteral("deviceIds"), textList(deviceIds)},
                                  {QStringLiteral("restrictionId"), found->id}};
            if (found->rev)
                variables.insert(QStringLiteral("ifRev"), *found->rev);
            const auto removed = co_await performRestrictionMutation(removeRestrictionMutation, variables,
                                                                     ResultList::remove);
            co_return removed.has_value();
        }
        RestrictionInput input;
        input.featureId = featureId;
        input.isEnable = isEnable ? isEnable : found->isEnable;
        input.restrictedItems = items;
        input.metadata = metadata;
        const auto updated = co_await updateRestriction(deviceIds, found->id, input, found->rev);
        co_return updated.has_value();
    }
    if (items.isEmpty() && metadata.isEmpty())
        co_return true;
    RestrictionInput input;
    input.featureId = featureId;
    input.isEnable = isEnable == true ? std::optional<bool>(true) : std::nullopt;
    input.restrictedItems = items;
    if (!metadata.isEmpty())
        input.metadata = metadata;
    const auto added = co_await addRestriction(deviceIds, input);
    co_return added.has_value();
}

QStringList RestrictionRepository::appBlockingPackages(const QString& featureId)
{
    const std::optional<FeatureConfig> entry = ParentalFeatureCatalog::feature(featureId);
    return entry && entry->isAppBlocking() ? entry->packageNames : QStringList{};
}

bool RestrictionRepository::isUsageLimit(const RestrictedItemInput& item)
{
    return item.type == RestrictedItemType::app && item.blockingMode == BlockingMode::always
           && (!item.startTimestamp || item.startTimestamp->isEmpty()) && item.duration && *item.duration > 0;
}

namespace {

bool isAppItemOf(const RestrictedItemInput& item, const QString& packageName, RestrictionRepository::AppItemKind kind)
{
    if (item.type != RestrictedItemType::app || item.value != packageName)
        return false;
    switch (kind) {
    case RestrictionRepository::AppItemKind::any:
        return true;
    case RestrictionRepository::AppItemKind::block:
        return !RestrictionRepository::isUsageLimit(item);
    case RestrictionRepository::AppItemKind::usageLimit:
        return RestrictionRepository::isUsageLimit(item);
    }
    return false;
}

} // namespace

QList<RestrictedItemInput> RestrictionRepository::putAppItem(QList<RestrictedItemInput> items,
                                                             const QString& packageName,
                                                             std::optional<BlockingMode> mode,
                                                             std::optional<qint64> duration,
                                                             std::optional<QList<BlockSchedule>> schedules,
                                                             QDateTime now)
{
    RestrictedItemInput put;
    put.type = RestrictedItemType::app;
    put.value = packageName;
    put.blockingMode = mode;
    if (mode == BlockingMode::quick) {
        const QDateTime utc = now.toUTC();
        put.startTimestamp = utc.addMSecs(-utc.time().msec()).toString(Qt::ISODate);
    }
    put.duration = duration;
    if (schedules) {
        QList<BlockScheduleInput> inputs;
        inputs.reserve(schedules->size());
        for (const BlockSchedule& schedule : *schedules)
            inputs << BlockScheduleInput::from(schedule);
        put.schedules = std::move(inputs);
    }
    const AppItemKind kind = isUsageLimit(put) ? AppItemKind::usageLimit : AppItemKind::block;
    for (const RestrictedItemInput& item : items) {
        if (isAppItemOf(item, packageName, kind)) {
            put.metadata = item.metadata;
            break;
        }
    }
    items = removeAppItems(std::move(items), packageName, kind);
    items << put;
    return items;
}

QList<RestrictedItemInput> RestrictionRepository::removeAppItems(QList<RestrictedItemInput> items,
                                                                 const QString& packageName, AppItemKind kind)
{
    items.removeIf([&](const RestrictedItemInput& item) { return isAppItemOf(item, packageName, kind); });
    return items;
}

QList<RestrictedItemInput> RestrictionRepository::addWebItem(QList<RestrictedItemInput> items, const QString& url)
{
    for (const RestrictedItemInput& item : items) {
        if (item.type == RestrictedItemType::web && item.value == url)
            return items;
    }
    RestrictedItemInput added;
    added.type = RestrictedItemType::web;
    added.value = url;
    items << added;
    return items;
}

QList<RestrictedItemInput> RestrictionRepository::removeWebItems(QList<RestrictedItemInput> items, const QString& url)
{
    items.removeIf([&](const RestrictedItemInput& item) {
        return item.type == RestrictedItemType::web && item.value == url;
    });
    return items;
}

QCoro::Task<bool> RestrictionRepository::toggleFeature(QStringList deviceIds, QString featureId, bool enable)
{
    const std::optional<FeatureConfig> entry = ParentalFeatureCatalog::feature(featureId);
    if (!entry)
        co_return co_await setFeatureEnabled(deviceIds, featureId, enable);
    if (entry->isAppBlocking())
        co_return co_await toggleAppBlocking(deviceIds, *entry, enable);
    co_return co_await setFeatureEnabled(deviceIds, entry->featureId, enable);
}

QCoro::Task<bool> RestrictionRepository::toggleAppBlocking(QStringList deviceIds, FeatureConfig feature, bool enable)
{
    if (deviceIds.isEmpty()) {
        platform::consoleLine(QStringLiteral("[RestrictionRepository] No device IDs provided"));
        co_return false;
    }
    if (feature.packageNames.isEmpty()) {
        platform::consoleLine(QStringLiteral("[RestrictionRepository] No package name for feature: ") + feature.featureId);
        co_return false;
    }
    platform::consoleLine(QStringLiteral("[RestrictionRepository] Toggle app blocking: %1, package: %2, enable: %3")
                              .arg(feature.featureId, feature.packageNames.join(QStringLiteral(", ")),
                                   enable ? QStringLiteral("true") : QStringLiteral("false")));
    for (const QString& deviceId : std::as_const(deviceIds)) {
        if (!co_await toggleDeviceAppBlocking(deviceId, feature.featureId, feature.packageNames, enable))
            co_return false;
    }
    co_return true;
}

namespace {

// Whether the application blocker is switched off while it keeps blocks other than the packages': they
// wait there for the parent to switch it on again, and switching it on for these packages would bring
// them all back into force.
bool keepsOtherBlocksSwitchedOff(const std::optional<Restriction>& blocker, const QStringList& packageNames)
{
    if (!blocker || blocker->isEnable != false)
        return false;
    return std::any_of(blocker->restrictedItems.cbegin(), blocker->restrictedItems.cend(),
                       [&](const RestrictedItem& item) {
                           return !item.isUsageLimit()
                               && !(item.type == RestrictedItemType::app && packageNames.contains(item.value));
                       });
}

} // namespace

QCoro::Task<bool> RestrictionRepository::toggleDeviceAppBlocking(QString deviceId, QString featureId,
                                                                 QStringList packageNames, bool enable)
{
    const QStringList deviceIds{deviceId};
    const QList<Restriction> restrictions = co_await fetchRestrictions(deviceId);
    const std::optional<Restriction> existing = firstOf(restrictions, featureId);
    if (enable && keepsOtherBlocksSwitchedOff(firstOf(restrictions, appBlockerFeature), packageNames)) {
        platform::consoleLine(QStringLiteral("[RestrictionRepository] The app blocker is switched off with blocks kept; "
                                             "not switching it on for: ")
                              + featureId);
        co_return false;
    }

    // First the feature's own restriction: switched on (created when missing) or off; never removed.
    RestrictionInput input;
    input.featureId = featureId;
    input.isEnable = enable;
    std::optional<Restriction> written;
    if (existing) {
        platform::consoleLine((enable ? QStringLiteral("[RestrictionRepository] Updating feature restriction: ")
                                      : QStringLiteral("[RestrictionRepository] Switching off feature restriction: "))
                              + featureId);
        // Unconditional: no revision.
        written = co_await updateRestriction(deviceIds, existing->id, input, std::nullopt);
        if (!written)
            co_return false;
    } else if (enable) {
        platform::consoleLine(QStringLiteral("[RestrictionRepository] Creating feature restriction: ") + featureId);
        written = co_await addRestriction(deviceIds, input);
        if (!written)
            co_return false;
    } else {
        platform::consoleLine(QStringLiteral("[RestrictionRepository] No feature restriction to switch off"));
    }

    // Then the applications' block items in "custom_app_blocker", one per package; a daily usage limit
    // of the same application is neither replaced nor removed.
    Edit edit;
    // Judged again on the blocker as the edit reads it: one switched off meanwhile is not switched on.
    if (enable) {
        edit.shouldSkip = [packageNames](const std::optional<Restriction>& blocker) {
            return keepsOtherBlocksSwitchedOff(blocker, packageNames);
        };
    }
    edit.editItems = [packageNames, enable](QList<RestrictedItemInput> items) {
        for (const QString& packageName : packageNames) {
            items = enable ? putAppItem(std::move(items), packageName, BlockingMode::always, std::nullopt,
                                        std::nullopt, QDateTime::currentDateTimeUtc())
                           : removeAppItems(std::move(items), packageName, AppItemKind::block);
        }
        return items;
    };
    bool itemsWritten = false;
    std::exception_ptr failure;
    try {
        itemsWritten = co_await updateRestrictionItems(deviceIds, appBlockerFeature,
                                                       enable ? std::optional<bool>(true) : std::nullopt, edit);
    } catch (...) {
        failure = std::current_exception();
    }
    if (itemsWritten)
        co_return true;

    // The items were not written: the feature's restriction goes back to what it was, so the switch
    // and the blocks never disagree.
    if (written) {
        platform::consoleLine(QStringLiteral("[RestrictionRepository] Undoing feature restriction: ") + featureId);
        try {
            if (existing) {
                RestrictionInput previous;
                previous.featureId = featureId;
                // A row without a switch reads as off, so off is what it gets back.
                previous.isEnable = existing->isEnable.value_or(false);
                co_await updateRestriction(deviceIds, existing->id, previous, std::nullopt);
            } else {
                co_await removeRestriction(deviceIds, written->id, std::nullopt);
            }
        } catch (...) {
            // What failed first is what the caller hears of.
        }
    }
    if (failure)
        std::rethrow_exception(failure);
    co_return false;
}

QCoro::Task<bool> RestrictionRepository::addBlockedUrl(QStringList deviceIds, QString url)
{
    const std::optional<QString> host = validatedDomain(url);
    if (!host)
        co_return false;
    Edit edit;
    const QString site = *host;
    edit.editItems = [site](QList<RestrictedItemInput> items) { return addWebItem(std::move(items), site); };
    const QString feature = siteBlockerFeature;
    const std::optional<bool> on = true;
    co_return co_await updateRestrictionItems(deviceIds, feature, on, std::move(edit));
}

QCoro::Task<bool> RestrictionRepository::setFeatureEnabled(QStringList deviceIds, QString featureId, bool enable,
                                                           std::optional<QList<RestrictedItemInput>> restrictedItems)
{
    if (deviceIds.isEmpty()) {
        platform::consoleLine(QStringLiteral("[RestrictionRepository] No device IDs provided"));
        co_return false;
    }
    for (const QString& deviceId : std::as_const(deviceIds)) {
        if (!co_await setDeviceFeatureEnabled(deviceId, featureId, enable, restrictedItems))
            co_return false;
    }
    co_return true;
}

QCoro::Task<bool> RestrictionRepository::setDeviceFeatureEnabled(QString deviceId, QString featureId, bool enable,
                                                                 std::optional<QList<RestrictedItemInput>> restrictedItems)
{
    const QStringList deviceIds{deviceId};
    const QList<Restriction> restrictions = co_await fetchRestrictions(deviceId);
    const std::optional<Restriction> existing = firstOf(restrictions, featureId);
    RestrictionInput input;
    input.featureId = featureId;
    input.isEnable = enable;
    if (enable) {
        input.restrictedItems = restrictedItems;
        if (existing) {
            platform::consoleLine(QStringLiteral("[RestrictionRepository] Updating existing restriction %1 for feature: %2, enable: true")
                                      .arg(existing->id, featureId));
            co_return (co_await updateRestriction(deviceIds, existing->id, input, std::nullopt)).has_value();
        }
        platform::consoleLine(QStringLiteral("[RestrictionRepository] Adding new restriction for feature: ") + featureId);
        co_return (co_await addRestriction(deviceIds, input)).has_value();
    }
    if (existing) {
        // Off keeps the restriction with its items and metadata, so switching on again brings them back.
        platform::consoleLine(QStringLiteral("[RestrictionRepository] Switching off restriction %1 for feature: %2")
                                  .arg(existing->id, featureId));
        co_return (co_await updateRestriction(deviceIds, existing->id, input, std::nullopt)).has_value();
    }
    platform::consoleLine(QStringLiteral("[RestrictionRepository] No restriction to disable for feature: ") + featureId);
    co_return true;
}
