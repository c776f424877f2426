/*
 * Holds a snapshot of one kind of rule, judged at a single instant, and turns it into the texts
 * and lists QML shows. rebuild() alone replaces the device, the instant and the rows; the title,
 * pill and warning methods read what it left. An edit travels from open() to finishEdit(), which
 * only stores a step, then to editorClosed(), which runs it, and ends in commit(). The editor must
 * therefore report its result before it asks to close, or there is no step to run. Callbacks that
 * can outlive the model or the context hold a QPointer and check it first.
 */
#include "managed/ManagedBlockerModel.h"

#include "account/AppIcons.h"
#include "block-editor/EditorControls.h"
#include "managed/ManagedRuleEditorModel.h"
#include "managed/ManagedScreenContext.h"
#include "platform/Clock.h"
#include "ui-kit/Localization.h"

#include <QVariantMap>

#include <chrono>

using namespace std::chrono_literals;

ManagedBlockerModel::ManagedBlockerModel(ManagedScreenContext* context, BlockKind kind, Store store, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_kind(kind)
    , m_store(std::move(store))
{
    Q_ASSERT(context);
    // Each function in the store may be empty and is tested before it is called. One callback
    // serves every change of the phone's model, so the saving and failure signals are emitted even
    // when only the record changed.
    if (m_store.watch) {
        m_store.watch(this, [this] {
            rebuild();
            emit isSavingChanged();
            emit failureChanged();
        });
    }
    connect(context, &ManagedScreenContext::restrictionsChanged, this, &ManagedBlockerModel::rebuild);
    // New icon names need no rebuild: rowValues() looks names up on each read, so announcing the
    // rows again is enough.
    if (AppIcons* icons = context->icons())
        connect(icons->changes(), &AppIconsNotifier::changed, this, &ManagedBlockerModel::rowsChanged);
    m_timeline = context->clock().repeating(30s, [this] { rebuild(); });
    rebuild();
}

// Defined here because the header only forward-declares platform::Timer, and the unique_ptr needs
// the complete type to delete it.
ManagedBlockerModel::~ManagedBlockerModel() = default;

PinGate* ManagedBlockerModel::pinGate() const
{
    return m_context ? m_context->pinGate() : nullptr;
}

QString ManagedBlockerModel::title() const
{
    return appLocalized(isWebsites() ? QStringLiteral("Website Blocker") : QStringLiteral("App Blocker"));
}

void ManagedBlockerModel::rebuild()
{
    // Once the context is gone, the last snapshot stays as it was.
    if (!m_context)
        return;
    m_device = m_store.device ? m_store.device() : std::nullopt;
    // One clock reading serves the rows here and the pills in rowValues(), so a card and its pill
    // are judged at the same instant.
    m_judgedAt = m_context->now();
    m_rows = m_device ? ManagedRule::rows(m_kind, m_context->restrictions(), *m_device, m_judgedAt)
                      : QList<ManagedRule>();
    emit rowsChanged();
    // Without the phone's record there is nothing to edit or save against: the card closes, and a step it
    // recorded is dropped.
    if (!m_device && m_editor) {
        m_afterSheet = nullptr;
        m_editor->deleteLater();
        m_editor = nullptr;
        emit editorChanged();
    }
}

QString ManagedBlockerModel::warning() const
{
    if (!m_device)
        return QString();
    if (isWebsites()) {
        return m_device->isFilterActive()
            ? QString()
            : appLocalized(QStringLiteral(
                "The internet filter is not running on this device. Websites are not blocked right now."));
    }
    // An absent screenTime compares unequal to true, so a phone that has not reported it gets the
    // warning too.
    return m_device->screenTime == true
        ? QString()
        : appLocalized(QStringLiteral(
            "Screen Time is off on this device. Timed app rules block all the time until it is turned on again."));
}

QVariantList ManagedBlockerModel::kindTiles() const
{
    QVariantList tiles;
    const QList<ManagedRule::Kind>& kinds = ManagedRule::kinds();
    // startNew() applies the same limit to the index it receives; change both together, or a
    // visible tile may open nothing.
    const qsizetype count = isWebsites() ? std::min<qsizetype>(3, kinds.size()) : kinds.size();
    for (qsizetype i = 0; i < count; ++i) {
        tiles << QVariantMap{{QStringLiteral("index"), int(i)},
                             {QStringLiteral("icon"), kinds[i].icon},
                             {QStringLiteral("title"), appLocalized(kinds[i].title)},
                             {QStringLiteral("subtitle"), appLocalized(kinds[i].subtitle)}};
    }
    return tiles;
}

// Looks for a name in the phone's app list first, then asks the icons, and falls back to the raw
// id when there are no icons.
QString ManagedBlockerModel::appName(const QString& bundleId) const
{
    if (m_device && m_device->apps) {
        for (const ManagedDevice::App& app : *m_device->apps) {
            if (app.id == bundleId) {
                if (app.name)
                    return *app.name;
                // The id was found but carries no name, so the rest of the list is skipped and the
                // icons decide.
                break;
            }
        }
    }
    AppIcons* icons = m_context ? m_context->icons() : nullptr;
    return icons ? icons->name(bundleId) : bundleId;
}

QString ManagedBlockerModel::ruleTitle(const ManagedRule& rule) const
{
    // A single item is shown by its own name; any other number, zero included, is shown as a
    // count.
    if (rule.items.size() == 1)
        return isWebsites() ? rule.items.first() : appName(rule.items.first());
    const QString format = isWebsites() ? QStringLiteral("%1 websites") : QStringLiteral("%1 apps");
    return appLocalized(format).arg(EditorControls::displayLocale().toString(rule.items.size()));
}

QString ManagedBlockerModel::clockText(const QDateTime& at, const QDateTime& now) const
{
    const QTimeZone zone = m_context ? m_context->zone() : QTimeZone::utc();
    const QLocale locale = EditorControls::displayLocale();
    const QDateTime local = at.toTimeZone(zone);
    const QString time = locale.toString(local.time(), QLocale::ShortFormat);
    // Both dates are compared in the phone's zone, not in UTC. At UTC+2, with now at 21:30 UTC and
    // the end at 22:30 UTC, the local times are 23:30 and 00:30 the next day, so the weekday is
    // put in front.
    if (local.date() == now.toTimeZone(zone).date())
        return time;
    return locale.dayName(local.date().dayOfWeek(), QLocale::ShortFormat) + QLatin1Char(' ') + time;
}

QString ManagedBlockerModel::pillText(const ManagedRule& rule, const QDateTime& now) const
{
    const QTimeZone zone = m_context ? m_context->zone() : QTimeZone::utc();
    const QLocale locale = EditorControls::displayLocale();
    const ManagedRule::Pill pill = ManagedRule::pill(rule, now, zone);
    switch (pill.kind) {
    case ManagedRule::Pill::Kind::left:
        return appLocalized(QStringLiteral("%1 left")).arg(EditorControls::durationText(pill.minutes, locale));
    case ManagedRule::Pill::Kind::until:
        return appLocalized(QStringLiteral("On until %1")).arg(clockText(pill.at, now));
    // Unlike clockText(), a start names its weekday even when it falls today.
    case ManagedRule::Pill::Kind::starts: {
        const QDateTime local = pill.at.toTimeZone(zone);
        return appLocalized(QStringLiteral("Starts %1"))
            .arg(locale.dayName(local.date().dayOfWeek(), QLocale::ShortFormat) + QLatin1Char(' ')
                 + locale.toString(local.time(), QLocale::ShortFormat));
    }
    case ManagedRule::Pill::Kind::limit:
        return appLocalized(QStringLiteral("%1 a day")).arg(EditorControls::durationText(pill.minutes, locale));
    case ManagedRule::Pill::Kind::always:
        return appLocalized(QStringLiteral("Always blocked"));
    case ManagedRule::Pill::Kind::off:
        break;
    }
    return appLocalized(QStringLiteral("Off"));
}

QVariantList ManagedBlockerModel::rowValues() const
{
    QVariantList values;
    const QLocale locale = EditorControls::displayLocale();
    for (const ManagedRule& rule : m_rows) {
        QString schedule;
        // Rules in any other mode leave the schedule text empty.
        if (rule.mode == ScheduleType::daily) {
            schedule = EditorControls::daysSummary(rule.days, locale) + QStringLiteral(" · ")
                + ManagedRule::timeText(rule.from, locale) + QStringLiteral(" - ")
                + ManagedRule::timeText(rule.to, locale);
        }
        // The limit note shows for a rule with a limit unless the phone has reported limitsReady
        // as true; an absent value counts as not ready.
        values << QVariantMap{{QStringLiteral("key"), rule.key()},
                              {QStringLiteral("pill"), pillText(rule, m_judgedAt)},
                              {QStringLiteral("title"), ruleTitle(rule)},
                              {QStringLiteral("schedule"), schedule},
                              {QStringLiteral("showsLimitNote"),
                               rule.limit.has_value() && m_device && m_device->limitsReady != true},
                              {QStringLiteral("items"), rule.items}};
    }
    return values;
}

void ManagedBlockerModel::clearFailure()
{
    if (m_store.clearFailure)
        m_store.clearFailure();
}

void ManagedBlockerModel::startNew(int kindIndex)
{
    const QList<ManagedRule::Kind>& kinds = ManagedRule::kinds();
    const int count = isWebsites() ? std::min(3, int(kinds.size())) : int(kinds.size());
    // The index comes from QML and is checked before use. For websites, index 3 is refused even if
    // kinds() has a fourth entry.
    if (kindIndex < 0 || kindIndex >= count)
        return;
    open(std::nullopt, kinds[kindIndex].rule);
}

void ManagedBlockerModel::startEdit(const QString& key)
{
    for (const ManagedRule& rule : m_rows) {
        if (rule.key() == key) {
            // The row serves both as the rule to replace and as the starting draft. A key that a
            // rebuild has removed matches nothing, and no editor opens.
            open(rule, rule);
            return;
        }
    }
}

void ManagedBlockerModel::open(std::optional<ManagedRule> old, ManagedRule draft)
{
    // One editor at a time, and none while a save is running or without a phone record to edit
    // against.
    if (!m_context || !m_device || m_editor || isSaving())
        return;
    // Drops any step left behind, so closing this editor cannot run an earlier edit.
    m_afterSheet = nullptr;
    ManagedRuleEditorModel::Opening opening;
    opening.kind = m_kind;
    opening.device = *m_device;
    opening.restrictions = m_context->restrictions();
    opening.old = old;
    opening.draft = std::move(draft);
    QPointer<ManagedScreenContext> context = m_context;
    opening.now = [context] { return context ? context->now() : QDateTime::currentDateTimeUtc(); };
    opening.zone = m_context->zone();
    opening.icons = m_context->icons();
    // The old rule is captured by value: rebuild() may replace m_rows while the editor is open,
    // and commit() must still name the rule as it stood at opening.
    opening.onSave = [this, old](const ManagedRule& rule) { finishEdit(rule, old); };
    opening.onDelete = [this, old] { finishEdit(std::nullopt, old); };
    m_editor = new ManagedRuleEditorModel(std::move(opening), this);
    connect(m_editor, &ManagedRuleEditorModel::closeRequested, this, &ManagedBlockerModel::editorClosed);
    emit editorChanged();
}

void ManagedBlockerModel::finishEdit(std::optional<ManagedRule> newRule, std::optional<ManagedRule> oldRule)
{
    // An empty newRule means delete, and an empty oldRule means a new rule.
    m_afterSheet = [this, newRule = std::move(newRule), oldRule = std::move(oldRule)] {
        // The PIN may be answered much later, when this model may no longer exist; the pointer
        // turns that late call into a no-op.
        QPointer<ManagedBlockerModel> self(this);
        const auto run = [self, newRule, oldRule] {
            if (self)
                self->commit(newRule, oldRule);
        };
        if (!oldRule)
            run();
        else if (m_context)
            m_context->behindPin(run);
    };
}

void ManagedBlockerModel::editorClosed()
{
    if (!m_editor)
        return;
    // This slot runs inside the editor's own closeRequested signal, so deleting the editor
    // directly would destroy the sender during its emission.
    m_editor->deleteLater();
    m_editor = nullptr;
    emit editorChanged();
    // The step is moved to a local before it runs, so it runs once and stays alive even if
    // something it calls resets m_afterSheet.
    if (std::function<void()> step = std::exchange(m_afterSheet, nullptr))
        step();
}

QCoro::Task<void> ManagedBlockerModel::commit(std::optional<ManagedRule> newRule, std::optional<ManagedRule> oldRule)
{
    // The model or the context can be destroyed while the coroutine is suspended, so after each
    // co_await only these guarded pointers are used.
    QPointer<ManagedBlockerModel> self(this);
    QPointer<ManagedScreenContext> context = m_context;
    if (m_store.saveRule) {
        // A local copy keeps the function alive through the save even if the model, and m_store
        // with it, is destroyed.
        const auto save = m_store.saveRule;
        co_await save(std::move(newRule), std::move(oldRule), m_kind);
    }
    if (context)
        co_await context->reloadRestrictions();
    if (self) {
        self->rebuild();
        emit self->committed();
    }
}
