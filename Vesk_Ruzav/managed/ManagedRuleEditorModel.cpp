/*
 * Holds a draft of one rule while its editor is open and hands the finished rule to the callbacks
 * it was opened with. Setters refuse unusable or unchanged values and announce the rest through
 * draftChanged; the picker's choices flow into the same draft. The opening data serves as the
 * reference: its old rule, if there is one, marks an edit and is left out when looking for values
 * held by other rules. Nothing is stored before save, which passes on result and then asks for the
 * editor to close.
 */
#include "managed/ManagedRuleEditorModel.h"

#include "block-editor/EditorControls.h"
#include "managed/ManagedPickerModel.h"
#include "ui-kit/Localization.h"

#include <algorithm>

// The draft is copied from m_opening, not from the parameter, which has been moved from by then.
// This needs m_opening to be declared before m_draft in the class.
ManagedRuleEditorModel::ManagedRuleEditorModel(Opening opening, QObject* parent)
    : QObject(parent)
    , m_opening(std::move(opening))
    , m_draft(m_opening.draft)
{
}

ManagedRuleEditorModel::~ManagedRuleEditorModel() = default;

const QList<int>& ManagedRuleEditorModel::baseDurations()
{
    static const QList<int> minutes{15, 30, 45, 60, 90, 120, 180, 240, 360, 480, 720, 1440};
    return minutes;
}

const QList<int>& ManagedRuleEditorModel::baseLimits()
{
    static const QList<int> minutes{15, 30, 45, 60, 90, 120, 180, 240, 360, 480};
    return minutes;
}

QDateTime ManagedRuleEditorModel::now() const
{
    // The opening may supply its own clock; going through this method keeps start times and the
    // search for other rules on the same one.
    return m_opening.now ? m_opening.now() : QDateTime::currentDateTimeUtc();
}

QString ManagedRuleEditorModel::title() const
{
    for (const ManagedRule::Kind& kind : ManagedRule::kinds()) {
        // Compares whether a limit exists, not its size, so a 90-minute rule still finds the Time
        // Limit entry with its 60.
        if (kind.rule.mode == m_draft.mode && kind.rule.limit.has_value() == m_draft.limit.has_value())
            return appLocalized(kind.title);
    }
    return QString();
}

QVariant ManagedRuleEditorModel::itemsSummary() const
{
    // With nothing chosen the result is an invalid QVariant, not a text with a zero count.
    if (m_draft.items.isEmpty())
        return QVariant();
    const QString format = isWebsites() ? QStringLiteral("%1 websites") : QStringLiteral("%1 apps");
    return appLocalized(format).arg(EditorControls::displayLocale().toString(m_draft.items.size()));
}

void ManagedRuleEditorModel::setMinutes(int minutes)
{
    if (minutes < 1 || minutes == m_draft.minutes)
        return;
    m_draft.minutes = minutes;
    emit draftChanged();
}

void ManagedRuleEditorModel::setLimit(int minutes)
{
    // A draft without a limit never equals a number, so the first valid call gives it one and
    // title then finds Time Limit.
    if (minutes < 1 || m_draft.limit == minutes)
        return;
    m_draft.limit = minutes;
    emit draftChanged();
}

QVariantList ManagedRuleEditorModel::choices(QList<int> base, int current)
{
    // A stored length outside the standard list must still be selectable: 50 is added and sorted
    // in between 45 and 60. The list is taken by value, so the shared static one stays as it is.
    if (!base.contains(current))
        base << current;
    std::sort(base.begin(), base.end());
    QVariantList list;
    for (int minutes : base)
        list << minutes;
    return list;
}

QVariantList ManagedRuleEditorModel::durationChoices() const
{
    return choices(baseDurations(), m_draft.minutes);
}

QVariantList ManagedRuleEditorModel::limitChoices() const
{
    return choices(baseLimits(), limit());
}

QDateTime ManagedRuleEditorModel::fromDate() const
{
    return ManagedRule::todayAt(m_draft.from, now(), m_opening.zone);
}

QDateTime ManagedRuleEditorModel::toDate() const
{
    return ManagedRule::todayAt(m_draft.to, now(), m_opening.zone);
}

void ManagedRuleEditorModel::setFromDate(const QDateTime& date)
{
    setWindow(EditorControls::minutesOfDay(date, m_opening.zone), m_draft.to);
}

void ManagedRuleEditorModel::setToDate(const QDateTime& date)
{
    setWindow(m_draft.from, EditorControls::minutesOfDay(date, m_opening.zone));
}

void ManagedRuleEditorModel::setWindow(int from, int to)
{
    // One end out of range rejects both, leaving the draft as it was. From may be later than or
    // equal to to; midnightNote explains that case to the parent.
    if (from < 0 || from >= 1440 || to < 0 || to >= 1440 || (from == m_draft.from && to == m_draft.to))
        return;
    m_draft.from = from;
    m_draft.to = to;
    emit draftChanged();
}

QString ManagedRuleEditorModel::midnightNote() const
{
    // From 22:00 (1320) to 06:00 (360) covers two pieces of each chosen day, hence the end time is
    // filled in before the start time. Equal ends get the note too.
    if (!showsSchedule() || m_draft.from < m_draft.to)
        return QString();
    const QLocale locale = EditorControls::displayLocale();
    return appLocalized(QStringLiteral("Covers midnight to %1 and %2 to midnight on each chosen day"))
        .arg(ManagedRule::timeText(m_draft.to, locale), ManagedRule::timeText(m_draft.from, locale));
}

QVariantList ManagedRuleEditorModel::dayNumbers() const
{
    QVariantList numbers;
    for (Day day : Day::allCases()) {
        if (m_draft.days.contains(day))
            numbers << day.rawValue();
    }
    return numbers;
}

void ManagedRuleEditorModel::setDays(const QVariantList& days)
{
    QSet<Day> set;
    for (const QVariant& value : days) {
        // Numbers that are no weekday are dropped and repeats merge, so the same days in another
        // order announce nothing.
        if (const std::optional<Day> day = Day::fromWeekday(value.toInt()))
            set.insert(*day);
    }
    if (set == m_draft.days)
        return;
    m_draft.days = set;
    emit draftChanged();
}

bool ManagedRuleEditorModel::canSave() const
{
    // Days matter only to a daily rule, which without any would never apply.
    return !m_draft.items.isEmpty() && (m_draft.mode != ScheduleType::daily || !m_draft.days.isEmpty());
}

QList<ManagedRule> ManagedRuleEditorModel::otherRules() const
{
    QList<ManagedRule> rules
        = ManagedRule::rows(m_opening.kind, m_opening.restrictions, m_opening.device, now());
    if (m_opening.old) {
        const QString oldKey = m_opening.old->key();
        // The edited rule's own row is found by key, which ignores items, so it is left out
        // whatever values it lists now.
        rules.removeIf([&oldKey](const ManagedRule& rule) { return rule.key() == oldKey; });
    }
    return rules;
}

QSet<QString> ManagedRuleEditorModel::takenItems() const
{
    QSet<QString> taken;
    for (const ManagedRule& rule : otherRules()) {
        for (const QString& item : rule.items)
            taken.insert(item);
    }
    return taken;
}

QList<ManagedDevice::App> ManagedRuleEditorModel::pickerApps() const
{
    // Apps of the rule being edited are not among the taken ones and so remain on offer. A phone
    // without an app list offers none.
    const QSet<QString> taken = takenItems();
    QList<ManagedDevice::App> offered;
    for (const ManagedDevice::App& app : m_opening.device.apps.value_or(QList<ManagedDevice::App>())) {
        if (!app.pending && !ManagedRule::visibleApps({app.id}).isEmpty() && !taken.contains(app.id))
            offered << app;
    }
    return offered;
}

void ManagedRuleEditorModel::openPicker()
{
    if (m_picker)
        return;
    ManagedPickerModel::Offer offer;
    offer.kind = m_opening.kind;
    offer.apps = pickerApps();
    // Sites come from the rule as it was opened but chosen from the draft, so a site unticked in
    // an earlier picker is still listed.
    offer.sites = m_opening.old ? m_opening.old->items : QStringList();
    offer.taken = takenItems();
    offer.chosen = m_draft.items;
    m_picker = new ManagedPickerModel(std::move(offer), m_opening.icons, this);
    connect(m_picker, &ManagedPickerModel::chosenChanged, this, [this] {
        // A closed picker lives on until the event loop deletes it; a signal arriving in that time
        // must not reach through the null pointer.
        if (!m_picker)
            return;
        m_draft.items = m_picker->chosen();
        emit draftChanged();
    });
    emit pickerChanged();
}

void ManagedRuleEditorModel::closePicker()
{
    if (!m_picker)
        return;
    // Deletion is deferred because the call may come from the picker's own handling. The pointer
    // is cleared before the signal, so listeners already see no picker.
    m_picker->deleteLater();
    m_picker = nullptr;
    emit pickerChanged();
}

ManagedRule ManagedRuleEditorModel::result() const
{
    ManagedRule rule = m_draft;
    // A new quick block, or a rule just switched to one, starts at the moment of saving. An
    // existing one keeps its start: 30 minutes from 10:00 changed to 60 at 10:20 end at 11:00.
    if (rule.mode == ScheduleType::instant && (!m_opening.old || m_opening.old->mode != ScheduleType::instant))
        rule.start = now();
    return rule;
}

void ManagedRuleEditorModel::save()
{
    if (!canSave())
        return;
    if (m_opening.onSave)
        m_opening.onSave(result());
    emit closeRequested();
}

void ManagedRuleEditorModel::deleteRule()
{
    // A rule that was never stored has nothing to delete, so the call does nothing and the editor
    // stays open.
    if (!m_opening.old)
        return;
    if (m_opening.onDelete)
        m_opening.onDelete();
    emit closeRequested();
}
