#include "blocking/OrgAppliers.h"

#include "blocking/BlockingPolicyChanged.h"
#include "blocking/HostNormalization.h"
#include "blocking/OrgPolicy.h"
#include "blocking/WebContentSettings.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

const QString siteBlockingFeature = QStringLiteral("custom_site_blocking");

// Blanks and tabs only: a line break inside a value is part of it.
QString trimSpacesAndTabs(const QString& text)
{
    const auto isBlank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

std::optional<QString> metadataValue(const Restriction& restriction, const QString& member)
{
    if (!restriction.metadata)
        return std::nullopt;
    const auto it = restriction.metadata->constFind(member);
    return it == restriction.metadata->constEnd() ? std::nullopt : std::optional<QString>(*it);
}

// The entries of a JSON array of texts; nullopt for anything else.
std::optional<QStringList> jsonStrings(const QString& text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QStringList strings;
    for (const QJsonValue& value : document.array()) {
        if (!value.isString())
            return std::nullopt;
        strings << value.toString();
    }
    return strings;
}

} // namespace

const QStringList& OrgAppliers::contentRuleCatalog()
{
    static const QStringList ids = [] {
        QStringList list;
        for (const URLPathRule& rule : URLPathRule::all())
            list << rule.id;
        return list;
    }();
    return ids;
}

const QStringList& OrgAppliers::guardCatalog()
{
    static const QStringList ids{
        QStringLiteral("dns_change_prevention"), QStringLiteral("whatsapp_status"), QStringLiteral("telegram_search"),
        QStringLiteral("risky_word_block"),      QStringLiteral("uninstall_prevention"),
    };
    return ids;
}

const QStringList& OrgAppliers::orgAppRuzavCatalog()
{
    static const QStringList ids = [] {
        QStringList list;
        for (const AppBlockRule& rule : AppBlockRule::all())
            list << rule.id;
        list << QLatin1String(WebContentRules::socialMediaGroup) << QStringLiteral("group_block_vpn_tor");
        return list;
    }();
    return ids;
}

const QStringList& OrgAppliers::featureCatalog()
{
    static const QStringList ids = contentRuleCatalog() + guardCatalog() + orgAppRuzavCatalog();
    return ids;
}

OrgAppliers::OrgAppliers(platform::Defaults& standardDefaults, platform::NotificationCenter& defaultCenter)
    : m_defaults(standardDefaults)
    , m_defaultCenter(defaultCenter)
{
}

void OrgAppliers::applyOrgContentRules(const QStringList& ids)
{
    applyCatalogue(contentRuleCatalog(), OrgPolicy::enabledContentRulesKey, ids);
}

void OrgAppliers::applyOrgEnabledGuards(const QStringList& ids)
{
    applyCatalogue(guardCatalog(), OrgPolicy::enabledGuardsKey, ids);
}

void OrgAppliers::applyOrgBlockedApps(const QStringList& ids)
{
    applyCatalogue(orgAppRuzavCatalog(), OrgPolicy::blockedAppsKey, ids);
}

void OrgAppliers::applyCatalogue(const QStringList& catalogue, const char* key, const QStringList& ids)
{
    QStringList result;
    for (const QString& id : catalogue) {
        if (ids.contains(id))
            result << id;
    }
    if (result == m_defaults.stringArray(QLatin1String(key)).value_or(QStringList()))
        return;
    m_defaults.set(QLatin1String(key), result);
    m_defaultCenter.post(blockingPolicyChanged);
}

void OrgAppliers::applyOrgSiteRules(const QList<Restriction>& restrictions)
{
    const Restriction* restriction = nullptr;
    for (const Restriction& candidate : restrictions) {
        if (candidate.featureId == siteBlockingFeature) {
            restriction = &candidate;
            break;
        }
    }
    const SiteRules rules = siteRulesFromRestriction(restriction);
    m_defaults.set(QLatin1String(OrgPolicy::siteRequestsKey), siteRequestsFlag(restriction));

    const QString blockedKey = QLatin1String(OrgPolicy::customBlockedSitesKey);
    const QString allowOnlyKey = QLatin1String(OrgPolicy::customAllowOnlyKey);
    if (rules.blocked == m_defaults.stringArray(blockedKey).value_or(QStringList())
        && rules.allowOnly == m_defaults.stringArray(allowOnlyKey))
        return;
    m_defaults.set(blockedKey, rules.blocked);
    if (rules.allowOnly)
        m_defaults.set(allowOnlyKey, *rules.allowOnly);
    else
        m_defaults.remove(allowOnlyKey);
    m_defaultCenter.post(blockingPolicyChanged);
}

OrgAppliers::SiteRules OrgAppliers::siteRulesFromRestriction(const Restriction* restriction)
{
    if (!restriction || !restriction->isEnable.value_or(true))
        return {};
    const std::optional<QString> mode = metadataValue(*restriction, QStringLiteral("site_block_mode"));
    if (mode && trimSpacesAndTabs(*mode).toLower() == QLatin1String("allowlist"))
        return {{}, parseHostList(metadataValue(*restriction, QStringLiteral("allowed_urls")))};
    SiteRules rules;
    for (const RestrictedItem& item : restriction->restrictedItems) {
        if (item.type != RestrictedItemType::web)
            continue;
        const QString site = trimSpacesAndTabs(item.value).toLower();
        if (!site.isEmpty())
            rules.blocked << site;
    }
    return rules;
}

bool OrgAppliers::siteRequestsFlag(const Restriction* restriction)
{
    if (!restriction)
        return true;
    const std::optional<QString> requests = metadataValue(*restriction, QStringLiteral("site_requests"));
    return !(requests && trimSpacesAndTabs(*requests).toLower() == QLatin1String("off"));
}

QStringList parseHostList(const std::optional<QString>& text)
{
    const QString source = text.value_or(QString());
    const QStringList entries =
        jsonStrings(source).value_or(source.split(QLatin1Char(','), Qt::SkipEmptyParts));
    QStringList hosts;
    for (const QString& entry : entries) {
        const QString host = normalizeHost(entry);
        if (!host.isEmpty())
            hosts << host;
    }
    return hosts;
}
