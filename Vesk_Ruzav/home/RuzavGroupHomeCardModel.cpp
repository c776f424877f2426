/*
 * Condenses the state of one guard group into a count, a pill, a word count and a lock caption.
 * Choosing a group, showing the card, a policy change or the application becoming active all lead
 * to reload(), which asks the catalog afresh, compares the result with the cached values and
 * signals only on a difference. The getters for state return that cache, while the presentation
 * getters look up the group's fixed texts.
 */
#include "home/RuzavGroupHomeCardModel.h"

#include "account/SignInRoute.h"
#include "blocking/BlockingPolicyChanged.h"
#include "blocking/RiskyWords.h"
#include "platform/Workspace.h"

RuzavGroupHomeCardModel::RuzavGroupHomeCardModel(QObject* parent)
    : RuzavGroupHomeCardModel(RuzavCatalog::environment(), parent)
{
}

RuzavGroupHomeCardModel::RuzavGroupHomeCardModel(RuzavEnvironment environment, QObject* parent)
    : QObject(parent)
    , m_env(std::move(environment))
{
    // Read before any group is set, so the caption is already valid when QML first binds to it.
    m_lockCaption = m_catalog.ruzavLockCaption();
    if (m_env.defaultCenter) {
        m_policyObserver = m_env.defaultCenter->addObserver(blockingPolicyChanged,
                                                            [this](const platform::Notification&) { reload(); });
        m_activeObserver = m_env.defaultCenter->addObserver(
            QString::fromLatin1(platform::application_notification::didBecomeActive),
            [this](const platform::Notification&) { reload(); });
    }
}

QString RuzavGroupHomeCardModel::group() const
{
    return m_group ? RuzavGroups::rawValue(*m_group) : QString();
}

void RuzavGroupHomeCardModel::setGroup(const QString& raw)
{
    const std::optional<RuzavGroup> group = RuzavGroups::fromRawValue(raw);
    // Compares optionals, so replacing one unknown text with another changes nothing and emits
    // nothing.
    if (group == m_group)
        return;
    m_group = group;
    emit groupChanged();
    reload();
}

QString RuzavGroupHomeCardModel::title() const
{
    return m_group ? RuzavGroups::title(*m_group) : QString();
}

QString RuzavGroupHomeCardModel::subtitle() const
{
    return m_group ? RuzavGroups::subtitle(*m_group) : QString();
}

QString RuzavGroupHomeCardModel::symbol() const
{
    return m_group ? RuzavGroups::symbol(*m_group) : QString();
}

QColor RuzavGroupHomeCardModel::tint() const
{
    return m_group ? RuzavGroups::tint(*m_group) : QColor(Qt::gray);
}

QVariantList RuzavGroupHomeCardModel::specs() const
{
    QVariantList list;
    if (m_group) {
        for (const RuzavSpec& guard : RuzavGroups::specs(*m_group))
            list << guard.toVariant();
    }
    return list;
}

int RuzavGroupHomeCardModel::guardCount() const
{
    return m_group ? int(RuzavGroups::specs(*m_group).size()) : 0;
}

QString RuzavGroupHomeCardModel::pill() const
{
    switch (m_pill) {
    case Pill::orgLocked:
        return QStringLiteral("orgLocked");
    case Pill::enforcing:
        return QStringLiteral("enforcing");
    case Pill::signedOut:
        return QStringLiteral("signedOut");
    case Pill::off:
        break;
    }
    return QStringLiteral("off");
}

bool RuzavGroupHomeCardModel::showsWordCount() const
{
    // An empty optional never equals a group, so a model without a group shows no count.
    return m_group == RuzavGroup::riskyWords && m_enabledCount > 0;
}

void RuzavGroupHomeCardModel::appeared()
{
    reload();
}

void RuzavGroupHomeCardModel::signIn()
{
    SignInRoute::request();
}

void RuzavGroupHomeCardModel::reload()
{
    if (!m_group)
        return;
    const QSet<QString> active = m_catalog.activeRuzavIds(*m_group);
    int wordCount = m_wordCount;
    // Words count only while the guard is in force; configured words with the guard off give 0.
    if (m_group == RuzavGroup::riskyWords)
        wordCount = active.isEmpty() || !m_env.riskyWords ? 0 : int(RiskyWords::activeWords(*m_env.riskyWords).size());

    Pill pill = Pill::off;
    if (!active.isEmpty()) {
        pill = Pill::orgLocked;
        // One chosen guard that the organisation does not provide is enough for "enforcing". If
        // the organisation provides youtube_shorts and the user chose that and instagram_reels,
        // the pill is "enforcing"; with youtube_shorts alone chosen it stays "orgLocked".
        for (const QString& id : m_catalog.userChoice(*m_group)) {
            if (!m_catalog.isOrgProvidedRuzav(id)) {
                pill = Pill::enforcing;
                break;
            }
        }
    } else if (!m_catalog.enforcesUserGuards() && !m_catalog.userChoice(*m_group).isEmpty()) {
        // Reached only when nothing in the group is in force, so an organisation's guard takes
        // precedence over the signed-out hint.
        pill = Pill::signedOut;
    }
    const QString caption = m_catalog.ruzavLockCaption();
    // Notifications can arrive without affecting this group; comparing all four values spares QML
    // a needless refresh.
    if (int(active.size()) == m_enabledCount && pill == m_pill && wordCount == m_wordCount && caption == m_lockCaption)
        return;
    m_enabledCount = int(active.size());
    m_pill = pill;
    m_wordCount = wordCount;
    m_lockCaption = caption;
    emit stateChanged();
}
