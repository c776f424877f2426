#include "backend/RestrictionRepository.h"

#include "backend/GraphQLClient.h"
#include "backend/GraphQLError.h"
#include "backend/JsonFields.h"
#include "backend/NameValueInputs.h"
#include "backend/RestrictionWire.h"
#include "platform/Console.h"

#include <QJsonArray>

namespace {

RestrictionRepository*& sharedInstance()
{
    static RestrictionRepository* instance = nullptr;
    return instance;
}

const QString appBlockerFeature = QStringLiteral("custom_app_blocker");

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

// The whole-application blocks and the package names of their applications; only the first name is
// ever written.
struct AppBlockingFeature {
    const char* featureId;
    QStringList packageNames;
};

const QList<AppBlockingFeature>& appBlockingFeatures()
{
    static const QList<AppBlockingFeature> features{
        {"block_youtube_app", {QStringLiteral("com.google.android.youtube")}},
        {"block_instagram_app", {QStringLiteral("com.instagram.android")}},
        {"block_facebook_app", {QStringLiteral("com.facebook.katana")}},
        {"block_telegram_app", {QStringLiteral("org.telegram.messenger")}},
        {"block_whatsapp_app", {QStringLiteral("com.whatsapp"), QStringLiteral("com.whatsapp.w4b")}},
    };
    return features;
}

// The package's application items replaced by one blocked always, at the end, keeping the metadata of
// the first one replaced.
QList<RestrictedItemInput> puttingAppItem(QList<RestrictedItemInput> items, const QString& packageName)
{
    std::optional<RestrictionMetadata> keptMetadata;
    for (const RestrictedItemInput& item : items) {
        if (item.type == RestrictedItemType::app && item.value == packageName) {
            keptMetadata = item.metadata;
            break;
        }
    }
    items.removeIf([&](const RestrictedItemInput& item) {
        return item.type == RestrictedItemType::app && item.value == packageName;
    });
    RestrictedItemInput put;
    put.type = RestrictedItemType::app;
    put.value = packageName;
    put.blockingMode = BlockingMode::always;
    put.metadata = keptMetadata;
    items << put;
    return items;
}

QList<RestrictedItemInput> removingAppItems(QList<RestrictedItemInput> items, const QString& packageName)
{
    items.removeIf([&](const RestrictedItemInput& item) {
        return item.type == RestrictedItemType::app && item.value == packageName;
    });
    return items;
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
    return sharedInstance();
}

void RestrictionRepository::setShared(RestrictionRepository* instance)
{
    sharedInstance() = instance;
}

QCoro::Task<QList<Restriction>> RestrictionRepository::fetchRestrictions(QString deviceId)
{
    const QJsonObject variables{{QStringLiteral("deviceId"), deviceId},
                                {QStringLiteral("offset"), 0},
                                {QStringLiteral("limit"), pageLimit}};
    const DeviceRestrictionsResponse response =
        co_await m_client.execute<DeviceRestrictionsResponse>(getDeviceRestrictionsQuery, variables);
    QList<Restriction> restrictions = response.restrictions();
    platform::consoleLine(QStringLiteral("[RestrictionRepository] Fetched %1 restrictions for device: %2")
                              .arg(restrictions.size())
                              .arg(deviceId));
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
    // With several devices only the first result the service lists decides.
    const RestrictionResultResponse& first = results->first();
    if (first.success)
        co_return first;
    if (first.code == QLatin1String("CONFLICT"))
        throw RestrictionConflict();
    if (first.error)
        throw GraphQLError::graphQLError(*first.error);
    co_return std::nullopt;
}

QCoro::Task<bool> RestrictionRepository::updateRestrictionItems(QStringList deviceIds, QString featureId,
                                                                std::optional<bool> isEnable, Edit edit)
{
    if (deviceIds.isEmpty())
        co_return false;
    try {
        co_return co_await writeEdited(deviceIds, featureId, isEnable, edit);
    } catch (const RestrictionConflict&) {
        // Someone else wrote meanwhile: read what the service holds now and make the same edit on it,
        // once. Falls through to the repetition below (a coroutine cannot await inside a handler).
    }
    co_return co_await writeEdited(deviceIds, featureId, isEnable, edit);
}

QCoro::Task<bool> RestrictionRepository::writeEdited(QStringList deviceIds, QString featureId,
                                                     std::optional<bool> isEnable, const Edit& edit)
{
    const QList<Restriction> restrictions = co_await fetchRestrictions(deviceIds.first());
    const std::optional<Restriction> found = firstOf(restrictions, featureId);
    if (edit.shouldSkip && edit.shouldSkip(found))
        co_return false;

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
    for (const AppBlockingFeature& feature : appBlockingFeatures()) {
        if (featureId == QLatin1String(feature.featureId))
            return feature.packageNames;
    }
    return {};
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
    const QStringList packages = appBlockingPackages(featureId);
    if (!packages.isEmpty())
        co_return co_await toggleAppBlockingPackage(deviceIds, featureId, packages.first(), enable);
    co_return co_await setFeatureEnabled(deviceIds, featureId, enable);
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
    const QString packageName = feature.packageNames.first();
    co_return co_await toggleAppBlockingPackage(deviceIds, feature.featureId, packageName, enable);
}

QCoro::Task<bool> RestrictionRepository::addBlockedUrl(QStringList deviceIds, QString url)
{
    const QString trimmed = url.trimmed();
    if (trimmed.isEmpty() || trimmed.contains(QLatin1Char(' ')))
        co_return false;
    Edit edit;
    edit.editItems = [trimmed](QList<RestrictedItemInput> items) {
        for (const RestrictedItemInput& item : items) {
            if (item.type == RestrictedItemType::web && item.value == trimmed)
                return items;
        }
        RestrictedItemInput added;
        added.type = RestrictedItemType::web;
        added.value = trimmed;
        items << added;
        return items;
    };
    const QString feature = QStringLiteral("custom_site_blocking");
    const std::optional<bool> on = true;
    co_return co_await updateRestrictionItems(deviceIds, feature, on, std::move(edit));
}

QCoro::Task<bool> RestrictionRepository::toggleAppBlockingPackage(QStringList deviceIds, QString featureId,
                                                                  QString packageName, bool enable)
{
    if (deviceIds.isEmpty()) {
        platform::consoleLine(QStringLiteral("[RestrictionRepository] No device IDs provided"));
        co_return false;
    }
    platform::consoleLine(QStringLiteral("[RestrictionRepository] Toggle app blocking: %1, package: %2, enable: %3")
                              .arg(featureId, packageName, enable ? QStringLiteral("true") : QStringLiteral("false")));
    const QList<Restriction> restrictions = co_await fetchRestrictions(deviceIds.first());
    const std::optional<Restriction> existing = firstOf(restrictions, featureId);

    bool confirmed = false;
    Edit edit;
    if (enable) {
        RestrictionInput input;
        input.featureId = featureId;
        input.isEnable = true;
        if (existing) {
            platform::consoleLine(QStringLiteral("[RestrictionRepository] Updating feature restriction: ") + featureId);
            // Unconditional: no revision.
            confirmed = (co_await updateRestriction(deviceIds, existing->id, input, std::nullopt)).has_value();
        } else {
            platform::consoleLine(QStringLiteral("[RestrictionRepository] Creating feature restriction: ") + featureId);
            confirmed = (co_await addRestriction(deviceIds, input)).has_value();
        }
        edit.editItems = [packageName](QList<RestrictedItemInput> items) {
            return puttingAppItem(std::move(items), packageName);
        };
    } else {
        if (existing) {
            platform::consoleLine(QStringLiteral("[RestrictionRepository] Removing feature restriction: ")
                                  + existing->featureId.value_or(QStringLiteral("unknown")));
            confirmed = co_await removeRestriction(deviceIds, existing->id, std::nullopt);
        } else {
            platform::consoleLine(QStringLiteral("[RestrictionRepository] No feature restriction to remove"));
            confirmed = true;
        }
        edit.editItems = [packageName](QList<RestrictedItemInput> items) {
            return removingAppItems(std::move(items), packageName);
        };
    }
    const bool items = co_await updateRestrictionItems(deviceIds, appBlockerFeature,
                                                       enable ? std::optional<bool>(true) : std::nullopt, edit);
    co_return confirmed && items;
}

QCoro::Task<bool> RestrictionRepository::setFeatureEnabled(QStringList deviceIds, QString featureId, bool enable,
                                                           std::optional<QList<RestrictedItemInput>> restrictedItems)
{
    if (deviceIds.isEmpty()) {
        platform::consoleLine(QStringLiteral("[RestrictionRepository] No device IDs provided"));
        co_return false;
    }
    const QList<Restriction> restrictions = co_await fetchRestrictions(deviceIds.first());
    const std::optional<Restriction> existing = firstOf(restrictions, featureId);
    if (enable) {
        RestrictionInput input;
        input.featureId = featureId;
        input.isEnable = true;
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
        platform::consoleLine(QStringLiteral("[RestrictionRepository] Removing restriction %1 for feature: %2")
                                  .arg(existing->id, featureId));
        co_return co_await removeRestriction(deviceIds, existing->id, std::nullopt);
    }
    platform::consoleLine(QStringLiteral("[RestrictionRepository] No restriction to disable for feature: ") + featureId);
    co_return true;
}
