#pragma once

#include "blocking/HostIndex.h"
#include "websites/WebsiteCategory.h"
#include "websites/WebsiteItem.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

// The targets of one block session: applications by bundle identifier, websites, website categories,
// exempted websites, and the allow-only mode with the websites it keeps open.
struct BlockList {
    QUuid id;
    QString name;
    QSet<QString> apps;
    QList<WebsiteItem> sites;
    QList<WebsiteCategory> webCategories;
    QList<WebsiteItem> exemptSites;
    bool allowOnly = false;
    QList<WebsiteItem> allowedSites;

    // The list with the all-zero id and nothing in it: a session's default targets, and the value its
    // JSON leaves out.
    static const BlockList& empty();

    // The domains of `sites` in order, then every category's websites in order; duplicates kept, a
    // category's enabled flag not consulted.
    QStringList blockedDomains() const;
    QStringList exemptDomains() const;
    // The domains of `allowedSites` when allowOnly is set (possibly none); nullopt otherwise.
    std::optional<QStringList> allowedDomains() const;
    // The hosts of `sites`, of each category's websites (one index per category, in order) and of
    // `allowedSites`, normalised, entries that normalise to nothing left out. Made on first use and
    // again after the list changed; copies share them.
    const HostIndex& siteIndex() const;
    const QList<HostIndex>& categoryIndexes() const;
    const HostIndex& allowedSiteIndex() const;
    // "2 apps · 3 sites", "Allow only 1 site", "No items selected".
    QString summary() const;

    // The eight current members, always (never the legacy "type" or "webMode").
    QJsonObject toJson() const;
    // "id" and "name" are required, the rest optional. Legacy data: "type": "allow" drops the apps,
    // "webMode": "allowlist" turns the sites and categories into exemptions.
    static std::optional<BlockList> fromJson(const QJsonValue& value, QString* error = nullptr);

    // A stored JSON array of lists (the legacy "saved_block_lists" value).
    static std::optional<QList<BlockList>> decodeList(const QByteArray& bytes, QString* error = nullptr);
    static QByteArray encodeList(const QList<BlockList>& lists);

    bool operator==(const BlockList&) const = default;

    DerivedCache<QList<WebsiteItem>, HostIndex> siteCache;
    DerivedCache<QList<WebsiteCategory>, QList<HostIndex>> categoryCache;
    DerivedCache<QList<WebsiteItem>, HostIndex> allowedSiteCache;
};
