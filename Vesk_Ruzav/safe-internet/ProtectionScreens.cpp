/*
 * Backs two screens: the details of one protection level and the sheet in which a level is picked.
 * In the sheet, a tap is looked up among the resolvers offered at that moment, its level is ranked
 * against the selected one, and the choice is reported either directly or from a callback handed
 * to the PIN gate. Reporting does not change the selection; the presenter does that afterwards
 * through the setter. The views read everything as lists of maps, rebuilt on each read, and learn
 * of changes from the signals.
 */
#include "safe-internet/ProtectionScreens.h"

#include "lock/PinCodeManager.h"
#include "lock/PinGate.h"

#include <QUuid>
#include <QVariantMap>

QString protectionLevelOptionDescription(ProtectionLevel level)
{
    switch (level) {
    case ProtectionLevel::none:
        return QStringLiteral("Exposed to all the harm of online");
    case ProtectionLevel::strong:
        return QStringLiteral("Harmful site + Youtube + search");
    case ProtectionLevel::moderate:
        return QStringLiteral("Harmful site + search");
    case ProtectionLevel::weak:
        return QStringLiteral("Harmful sites only");
    }
    return {};
}

QString protectionLevelRecommendation(ProtectionLevel level)
{
    switch (level) {
    case ProtectionLevel::none:
        return QStringLiteral("We recommend enabling at least the Low protection level for basic safety online");
    case ProtectionLevel::strong:
        return QStringLiteral("Strong protection is perfect for family devices and children's use");
    case ProtectionLevel::moderate:
        return QStringLiteral("This protection is ideal for most users. For maximum safety, consider Strong protection");
    case ProtectionLevel::weak:
        return QStringLiteral("For families with children, consider upgrading to Medium or Strong protection");
    }
    return {};
}

ProtectionDetailsModel::ProtectionDetailsModel(QObject* parent)
    : QObject(parent)
{
}

void ProtectionDetailsModel::setLevel(const QString& raw)
{
    const std::optional<ProtectionLevel> level = protectionLevelFromRawValue(raw);
    // An unknown text and the level already shown both end here without a signal, so the views
    // re-read only after a real change.
    if (!level || *level == m_level)
        return;
    m_level = *level;
    emit levelChanged();
}

// The feature's id is left out of the map: it is new on every call, so it could not identify a
// line between two reads.
QVariantList ProtectionDetailsModel::features() const
{
    QVariantList list;
    for (const ProtectionFeature& feature : protectionLevelFeatures(m_level)) {
        list << QVariantMap{{QStringLiteral("title"), feature.title},
                            {QStringLiteral("description"), feature.description},
                            {QStringLiteral("icon"), feature.leadingIconName}};
    }
    return list;
}

ProtectionLevelSelectionModel::ProtectionLevelSelectionModel(QList<Resolver> servers, ProtectionLevel selectedProtection,
                                                             SafeInternetStrictRule strictRule, PinCodeManager* pins,
                                                             QObject* parent)
    : QObject(parent)
    , m_servers(std::move(servers))
    , m_selected(selectedProtection)
    , m_strictRule(std::move(strictRule))
    , m_gate(new PinGate(pins, this))
{
}

void ProtectionLevelSelectionModel::setPresented(bool presented)
{
    if (m_isPresented == presented)
        return;
    m_isPresented = presented;
    emit isPresentedChanged();
}

// Signals on every call, without comparing the lists. The selection stays as it is, so if no new
// resolver has that level, no option is marked as selected.
void ProtectionLevelSelectionModel::setServers(const QList<Resolver>& servers)
{
    m_servers = servers;
    emit optionsChanged();
}

// Neither asks for the PIN nor reports, so the presenter can call it from within its own select
// handler without starting another round.
void ProtectionLevelSelectionModel::setSelectedProtection(ProtectionLevel level)
{
    if (m_selected == level)
        return;
    m_selected = level;
    emit optionsChanged();
}

// The strict rule is asked on each call and nothing is cached. With servers of levels none, strong
// and weak, a strict Mac gets strong and weak, in that order. Views that read the options earlier
// notice a changed rule only after the next optionsChanged.
QList<Resolver> ProtectionLevelSelectionModel::visibleServers() const
{
    if (!m_strictRule.isStrict())
        return m_servers;
    QList<Resolver> offered;
    for (const Resolver& resolver : m_servers) {
        if (resolver.level != ProtectionLevel::none)
            offered << resolver;
    }
    return offered;
}

// The selected mark compares levels, not ids, so two resolvers of the same level would both be
// marked. The id goes out in upper case without braces, a form that QUuid reads back in tap().
QVariantList ProtectionLevelSelectionModel::options() const
{
    QVariantList list;
    for (const Resolver& resolver : visibleServers()) {
        list << QVariantMap{{QStringLiteral("id"), resolver.id.toString(QUuid::WithoutBraces).toUpper()},
                            {QStringLiteral("level"), protectionLevelRawValue(resolver.level)},
                            {QStringLiteral("description"), protectionLevelOptionDescription(resolver.level)},
                            {QStringLiteral("isSelected"), resolver.level == m_selected}};
    }
    return list;
}

bool ProtectionLevelSelectionModel::tap(const QString& resolverId)
{
    // Text that is no UUID becomes a null id and is refused before the lookup.
    const QUuid id(resolverId);
    if (id.isNull())
        return false;
    // Only what is offered now can be chosen: a hidden "No Protection" stays out of reach.
    const std::optional<Resolver> resolver = resolverWithID(visibleServers(), id);
    if (!resolver)
        return false;
    const ProtectionLevel level = resolver->level;
    // With strong (3) selected, a tap on moderate (2) is a weakening and goes to the gate. With
    // weak (1) selected, a tap on strong (3) is reported directly, and so is a tap on the level
    // already selected.
    if (!isWeakening(m_selected, level)) {
        report(level);
        return true;
    }
    // The level is captured by value because the callback may run after this method has returned.
    // The true below therefore means that the tap hit an offered option, not that the level has
    // been reported.
    m_gate->run([this, level] { report(level); });
    return true;
}

bool ProtectionLevelSelectionModel::isWeakening(ProtectionLevel from, ProtectionLevel to)
{
    return protectionLevelStrength(to) < protectionLevelStrength(from);
}

// The enum is declared none, strong, moderate, weak, so its own numeric order would rank weak
// highest. Comparisons of strictness have to go through these ranks.
int ProtectionLevelSelectionModel::protectionLevelStrength(ProtectionLevel level)
{
    switch (level) {
    case ProtectionLevel::none:
        return 0;
    case ProtectionLevel::weak:
        return 1;
    case ProtectionLevel::moderate:
        return 2;
    case ProtectionLevel::strong:
        return 3;
    }
    return 0;
}

// The handler runs before the signal, so slots connected to `selected` see whatever the handler
// has already changed. Without a handler only the signal goes out.
void ProtectionLevelSelectionModel::report(ProtectionLevel level)
{
    if (m_onSelect)
        m_onSelect(level);
    emit selected(protectionLevelRawValue(level));
}

void ProtectionLevelSelectionModel::showDetails(const QString& level)
{
    const std::optional<ProtectionLevel> parsed = protectionLevelFromRawValue(level);
    // With no details open, m_details is empty and differs from any parsed level, so the first
    // request gets through. Asking again for the open level sends no signal.
    if (!parsed || m_details == parsed)
        return;
    m_details = parsed;
    emit detailsChanged();
}

// Clearing the level makes the details text empty and the height 0 in one step; the signal goes
// out only if something was open.
void ProtectionLevelSelectionModel::closeDetails()
{
    if (!m_details)
        return;
    m_details.reset();
    emit detailsChanged();
}
