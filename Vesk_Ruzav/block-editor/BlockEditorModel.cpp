/*
 * Holds one block session as a draft while it is edited. open() resets the draft and, for a known
 * id, fills it from the stored session; the setters then change it and emit changed(), and the
 * text getters work their strings out anew on each call. save() checks the draft, builds a
 * PCSchedule from it and passes it to write(), which turns the writer's refusal into an alert, a
 * PIN request or a signal. Store, clock, policy and writer come from the environment, so
 * setEnvironment() should run before a model is made through the parent-only constructor, which
 * already reads the clock.
 */
#include "block-editor/BlockEditorModel.h"

#include "block-editor/AppPickerViewModel.h"

#include <QPointer>
#include <QQmlEngine>

#include "block-editor/EditorControls.h"
#include "block-editor/SessionWriter.h"
#include "blocking/AppIconImage.h"
#include "blocking/HostNormalization.h"
#include "blocking/ScheduleStore.h"
#include "platform/Clock.h"
#include "ui-kit/Localization.h"

#include <QJsonObject>
#include <QUrl>

#include <algorithm>

namespace {

BlockEditorEnvironment& sharedBlockEditorModelEnvironment()
{
    // A function-local static is built on first use, so it does not depend on the initialisation
    // order of other globals.
    static BlockEditorEnvironment environment;
    return environment;
}

// `key` in the selected language with its "%lld" / "%@" placeholders filled by `values` in order.
QString localizedWith(const QString& key, const QStringList& values)
{
    QString text = appLocalized(key);
    // The search resumes after each inserted value, so a "%@" inside a value is not taken for a
    // placeholder. With "Blocks %@ for %@" and "3 apps" first, the match is at 7 and the next
    // search starts at 13.
    qsizetype from = 0;
    for (const QString& value : values) {
        const qsizetype number = text.indexOf(QLatin1String("%lld"), from);
        const qsizetype string = text.indexOf(QLatin1String("%@"), from);
        // Takes whichever placeholder comes first; a negative index means that kind is absent.
        // When both are absent, the remaining values are dropped.
        qsizetype at = number < 0 ? string : (string < 0 ? number : std::min(number, string));
        if (at < 0)
            break;
        const qsizetype length = at == number ? 4 : 2;
        text.replace(at, length, value);
        from = at + value.size();
    }
    return text;
}

QString shownNumber(int value)
{
    return EditorControls::displayLocale().toString(value);
}

QString shownTime(const QDateTime& date, const QTimeZone& zone)
{
    // The date may be held in UTC, so it is moved to the zone before its time of day is taken.
    return EditorControls::displayLocale().toString(date.toTimeZone(zone).time(), QLocale::ShortFormat);
}

QSet<Day> daysFrom(const QVariantList& list)
{
    QSet<Day> days;
    for (const QVariant& value : list) {
        // A value that is no number reads as 0 through toInt(); whatever fromWeekday() refuses is
        // skipped, and duplicates collapse in the set.
        if (const auto day = Day::fromWeekday(value.toInt()))
            days.insert(*day);
    }
    return days;
}

} // namespace

BlockEditorModel::BlockEditorModel(QObject* parent)
    : BlockEditorModel(sharedBlockEditorModelEnvironment(), parent)
{
}

BlockEditorModel::BlockEditorModel(const BlockEditorEnvironment& environment, QObject* parent)
    : QObject(parent)
    , m_env(environment)
{
    // Gives the time getters usable dates even before open() is called. m_env has to be
    // initialised by now, because now() and zone() read it.
    m_start = EditorControls::settingTime(now(), 9, 0, zone());
    m_end = EditorControls::settingTime(now(), 17, 0, zone());
}

void BlockEditorModel::setEnvironment(BlockEditorEnvironment environment)
{
    sharedBlockEditorModelEnvironment() = std::move(environment);
}

QTimeZone BlockEditorModel::zone() const
{
    // The environment's own zone function wins over the clock's zone, and the system zone is the
    // last resort.
    if (m_env.timeZone)
        return m_env.timeZone();
    return m_env.clock ? m_env.clock->timeZone() : QTimeZone::systemTimeZone();
}

QDateTime BlockEditorModel::now() const
{
    return m_env.clock ? m_env.clock->now() : QDateTime::currentDateTimeUtc();
}

std::unique_ptr<ScheduleStore> BlockEditorModel::makeStore() const
{
    return m_env.makeStore ? m_env.makeStore() : nullptr;
}

void BlockEditorModel::open(const QString& kind, const QString& scheduleId)
{
    // An unknown kind falls back to apps. For a stored session this is a first guess, replaced by
    // the session's own kind below.
    m_kind = blockKindFromRawValue(kind).value_or(BlockKind::apps);
    m_existing.reset();
    auto store = makeStore();
    if (store && !scheduleId.isEmpty()) {
        store->load();
        // If the store has nothing for this id, m_existing stays empty and the editor behaves as
        // for a new session.
        m_existing = store->schedule(scheduleId);
    }
    const QDateTime at = now();
    // The defaults are set before the stored values because one model can be opened again, and
    // because a stored session fills just the fields of its type. An instant session leaves 9:00
    // to 17:00 on weekdays in place, ready for a switch to a daily schedule.
    m_type = ScheduleType::alltime;
    m_targets = BlockList::empty();
    m_minutes = defaultMinutes;
    m_start = EditorControls::settingTime(at, 9, 0, zone());
    m_end = EditorControls::settingTime(at, 17, 0, zone());
    m_days = Day::weekdays();
    m_strict = false;
    m_showLockedAlert = false;
    if (const auto& s = m_existing) {
        m_kind = s->kind;
        m_type = s->type;
        m_targets = s->targets;
        if (s->type == ScheduleType::instant) {
            const qint64 seconds = s->startTime.secsTo(s->endTime);
            // Under 300 seconds, negative spans included, gives the minimum; otherwise whole
            // minutes, capped at 1439. So 5400 seconds give 90, and 100000 seconds (1666 minutes)
            // give 1439. The cap is applied in 64 bits, before narrowing to int.
            m_minutes = seconds < 300 ? minimumMinutes : int(std::min<qint64>(seconds / 60, 1439));
        }
        if (s->type == ScheduleType::daily) {
            m_start = s->startTime;
            m_end = s->endTime;
            // A session without selected days runs on every day; draftSchedule() writes a full
            // week back the same way.
            m_days = s->selectedDays.value_or(QSet<Day>(Day::allCases().begin(), Day::allCases().end()));
        }
        m_strict = s->isStrict;
        m_name = s->displayName();
    } else {
        m_name = EditorControls::defaultSessionName(store ? store->schedules() : QList<PCSchedule>(), std::nullopt);
    }
    emit opened();
    emit changed();
}

QString BlockEditorModel::kind() const
{
    return blockKindRawValue(m_kind);
}

void BlockEditorModel::setName(const QString& name)
{
    if (name == m_name)
        return;
    m_name = name;
    emit changed();
}

void BlockEditorModel::setType(const QString& type)
{
    const auto parsed = scheduleTypeFromRawValue(type);
    // A raw value that does not parse is ignored like an unchanged one.
    if (!parsed || *parsed == m_type)
        return;
    m_type = *parsed;
    emit changed();
}

void BlockEditorModel::setMinutes(int minutes)
{
    if (minutes == m_minutes)
        return;
    // Stored without a range check; endsAtText(), footerHead() and draftSchedule() raise it to
    // minimumMinutes when they read it.
    m_minutes = minutes;
    emit changed();
}

void BlockEditorModel::setStart(const QDateTime& start)
{
    // QDateTime compares moments, so the same moment expressed in another zone counts as
    // unchanged.
    if (start == m_start)
        return;
    m_start = start;
    emit changed();
}

void BlockEditorModel::setEnd(const QDateTime& end)
{
    if (end == m_end)
        return;
    m_end = end;
    emit changed();
}

QVariantList BlockEditorModel::days() const
{
    QVariantList list;
    // Walking allCases() gives the list a fixed order, which the hash set itself does not have.
    for (Day day : Day::allCases()) {
        if (m_days.contains(day))
            list << day.rawValue();
    }
    return list;
}

void BlockEditorModel::setDays(const QVariantList& days)
{
    const QSet<Day> set = daysFrom(days);
    // Compared as sets, so the same days in another order or with repeats emit nothing.
    if (set == m_days)
        return;
    m_days = set;
    emit changed();
}

void BlockEditorModel::setStrict(bool strict)
{
    if (strict == m_strict)
        return;
    m_strict = strict;
    emit changed();
}

QStringList BlockEditorModel::apps() const
{
    QStringList list(m_targets.apps.begin(), m_targets.apps.end());
    // Set iteration order is unspecified; sorting keeps the list stable between calls, and
    // trailingApps() relies on that to show the same icons.
    list.sort();
    return list;
}

void BlockEditorModel::setApps(const QStringList& apps)
{
    const QSet<QString> set(apps.begin(), apps.end());
    if (set == m_targets.apps)
        return;
    m_targets.apps = set;
    emit changed();
}

QStringList BlockEditorModel::sites() const
{
    QStringList domains;
    for (const WebsiteItem& item : m_targets.sites)
        domains << item.domain;
    return domains;
}

void BlockEditorModel::setSites(const QStringList& domains)
{
    // Sites kept keep their items (and ids); new domains get new items; the order is the given one.
    QList<WebsiteItem> sites;
    for (const QString& typed : domains) {
        const QString domain = cleanDomain(typed);
        // Duplicates are judged after cleaning, so two entries that reduce to the same host give
        // one item, at the first one's position.
        if (domain.isEmpty() || std::any_of(sites.begin(), sites.end(), [&](const WebsiteItem& s) { return s.domain == domain; }))
            continue;
        const auto kept = std::find_if(m_targets.sites.begin(), m_targets.sites.end(),
                                       [&](const WebsiteItem& s) { return s.domain == domain; });
        sites << (kept != m_targets.sites.end() ? *kept : WebsiteItem::create(domain));
    }
    // This is a list comparison, so reordering the same domains is a change.
    if (sites == m_targets.sites)
        return;
    m_targets.sites = sites;
    emit changed();
}

QVariantMap BlockEditorModel::targetsJson() const
{
    return m_targets.toJson().toVariantMap();
}

void BlockEditorModel::setTargetsJson(const QVariantMap& json)
{
    // A map that does not parse leaves the current targets untouched.
    if (const auto list = BlockList::fromJson(QJsonObject::fromVariantMap(json)))
        setTargetList(*list);
}

void BlockEditorModel::setTargetList(const BlockList& targets)
{
    if (targets == m_targets)
        return;
    m_targets = targets;
    emit changed();
}

QString BlockEditorModel::cleanDomain(const QString& text)
{
    // An empty result is the sign for "not a domain", which setSites() skips.
    const QString host = normalizeHost(text);
    // A domain has a dot and no blanks; what normalising leaves of anything else is not one.
    if (!host.contains(QLatin1Char('.')) || host.contains(QLatin1Char(' ')) || host.startsWith(QLatin1Char('.')))
        return {};
    return host;
}

QVariantList BlockEditorModel::typeOptions()
{
    // fromLatin1() would garble non-ASCII UTF-8 text, so these literals have to stay plain ASCII.
    // The type strings are the raw values that setType() parses.
    const auto option = [](ScheduleType type, const char* title, const char* detail, const char* icon) {
        return QVariantMap{{QStringLiteral("type"), scheduleTypeRawValue(type)},
                           {QStringLiteral("title"), QString::fromLatin1(title)},
                           {QStringLiteral("detail"), QString::fromLatin1(detail)},
                           {QStringLiteral("icon"), QString::fromLatin1(icon)}};
    };
    return {option(ScheduleType::alltime, "Always", "Blocked until you turn it off", "infinity"),
            option(ScheduleType::instant, "Now", "Start now for a set time", "bolt.fill"),
            option(ScheduleType::daily, "Schedule", "Set hours on chosen days", "calendar")};
}

bool BlockEditorModel::isInstalled(const QString& bundleId) const
{
    // Without a lookup function no application counts as installed.
    return m_env.appInfo && m_env.appInfo(bundleId).has_value();
}

int BlockEditorModel::targetCount() const
{
    // Counts just the applications found on this machine: of five chosen with two not installed,
    // this gives 3, while rawTargetCount() gives 5.
    if (m_kind == BlockKind::apps)
        return int(std::count_if(m_targets.apps.begin(), m_targets.apps.end(),
                                 [&](const QString& id) { return isInstalled(id); }));
    if (m_targets.allowOnly)
        return int(m_targets.allowedSites.size());
    return int(m_targets.blockedDomains().size());
}

int BlockEditorModel::rawTargetCount() const
{
    return m_kind == BlockKind::apps ? int(m_targets.apps.size()) : targetCount();
}

bool BlockEditorModel::canSave() const
{
    // Uses the raw count, so a session whose applications are all missing from this machine can
    // still be saved.
    if (rawTargetCount() == 0)
        return false;
    if (m_type != ScheduleType::daily)
        return true;
    // The dates are ignored and just the minutes of the day count, so 9:00 today and 9:00 tomorrow
    // are equal. Equal times are refused because the window would have no length.
    return !m_days.isEmpty()
           && EditorControls::minutesOfDay(m_start, zone()) != EditorControls::minutesOfDay(m_end, zone());
}

bool BlockEditorModel::mayWrite() const
{
    if (!m_env.policy)
        return true;
    auto store = makeStore();
    if (!store)
        return true;
    const auto operation = m_existing ? SessionEditPolicy::Operation::edit : SessionEditPolicy::Operation::create;
    const auto refusal = m_env.policy->check(operation, m_existing ? m_existing->id : QString(), *store).refusal;
    // Strictness shows as the locked sheet or the alert; a vanished session is saved anew.
    return refusal != SessionEditPolicy::Refusal::fleet && refusal != SessionEditPolicy::Refusal::parentLocked;
}

std::optional<QDateTime> BlockEditorModel::instantAnchor() const
{
    // The anchor applies when both the stored session and the draft are instant; after a switch
    // from or to another type the draft starts from now.
    if (!m_existing || m_existing->type != ScheduleType::instant || m_type != ScheduleType::instant)
        return std::nullopt;
    if (!m_env.isActive || !m_env.isActive(*m_existing, now()))
        return std::nullopt;
    // A running session keeps its start when its length is edited: begun at 10:00 and set to 60
    // minutes, it ends at 11:00, whatever the time of the edit.
    return m_existing->startTime;
}

QString BlockEditorModel::endsAtText() const
{
    const QDateTime from = instantAnchor().value_or(now());
    // Widened before multiplying, because the setter has no upper limit and an int product would
    // overflow above 35791394 minutes.
    return shownTime(from.addSecs(qint64(std::max(m_minutes, minimumMinutes)) * 60), zone());
}

QString BlockEditorModel::targetSummary() const
{
    // Every chosen app counts, installed here or not: the summary tells what the block will hold.
    const QString count = shownNumber(rawTargetCount());
    // Has to be tested before the general website case, which would otherwise describe the open
    // sites as blocked ones.
    if (m_kind == BlockKind::websites && m_targets.allowOnly)
        return localizedWith(QStringLiteral("Only %lld websites open"), {count});
    if (m_kind == BlockKind::websites)
        return localizedWith(QStringLiteral("%lld websites"), {count});
    return localizedWith(QStringLiteral("%lld apps"), {count});
}

QStringList BlockEditorModel::websiteNames() const
{
    QStringList names;
    if (m_targets.allowOnly) {
        for (const WebsiteItem& item : m_targets.allowedSites)
            names << item.domain;
        return names;
    }
    // Categories come before single sites, so they take the first places in the three names that
    // targetsDetail() shows.
    for (const WebsiteCategory& category : m_targets.webCategories)
        names << appLocalized(category.nameKey);
    for (const WebsiteItem& item : m_targets.sites)
        names << item.domain;
    return names;
}

QVariant BlockEditorModel::targetsDetail() const
{
    // An invalid QVariant reaches QML as undefined, which tells "nothing chosen" apart from a
    // text.
    if (rawTargetCount() == 0)
        return {};
    if (m_kind == BlockKind::apps)
        return targetSummary();
    const QStringList names = websiteNames();
    QString text = targetSummary() + QStringLiteral(" \u2022 ") + names.mid(0, 3).join(QStringLiteral(", "));
    // The ellipsis follows the number of names, not the count in the summary: one category and
    // three sites make four names, so three are shown with the ellipsis.
    if (names.size() >= 4)
        text += QChar(0x2026);
    return text;
}

QString BlockEditorModel::footerHead() const
{
    // The allow-only summary is a full statement already; putting "Blocks" before it would reverse
    // its meaning.
    if (m_kind == BlockKind::websites && m_targets.allowOnly)
        return targetSummary();
    if (m_type == ScheduleType::instant)
        return localizedWith(QStringLiteral("Blocks %@ for %@"),
                             {targetSummary(), EditorControls::durationText(std::max(m_minutes, minimumMinutes))});
    return localizedWith(QStringLiteral("Blocks %@"), {targetSummary()});
}

QString BlockEditorModel::footerDetail() const
{
    switch (m_type) {
    case ScheduleType::instant:
        return localizedWith(QStringLiteral("Starts now · ends at %@"), {endsAtText()});
    case ScheduleType::alltime:
        return appLocalized(QStringLiteral("At all times, until you turn it off"));
    case ScheduleType::daily:
        break;
    }
    return EditorControls::daysSummary(m_days) + QStringLiteral(" · ") + shownTime(m_start, zone())
           + QStringLiteral(" \u2013 ") + shownTime(m_end, zone());
}

QString BlockEditorModel::scheduleSummary() const
{
    const int startMinute = EditorControls::minutesOfDay(m_start, zone());
    const int endMinute = EditorControls::minutesOfDay(m_end, zone());
    // Adding 1440 keeps a window across midnight positive, since % of a negative number is
    // negative in C++. From 22:00 (1320) to 06:00 (360) this is (360 - 1320 + 1440) % 1440 = 480
    // minutes.
    const int window = (endMinute - startMinute + 1440) % 1440;
    return EditorControls::durationText(window) + QStringLiteral(" · ") + EditorControls::daysSummary(m_days);
}

bool BlockEditorModel::endsNextDay() const
{
    // An end earlier in the day than the start can just mean the next day; equal times give false.
    return EditorControls::minutesOfDay(m_end, zone()) < EditorControls::minutesOfDay(m_start, zone());
}

QString BlockEditorModel::saveLabel() const
{
    switch (m_type) {
    case ScheduleType::daily:
        return QStringLiteral("Save Schedule");
    case ScheduleType::instant:
        return QStringLiteral("Start Now");
    case ScheduleType::alltime:
        break;
    }
    return QStringLiteral("Start Blocking");
}

QString BlockEditorModel::strictDetail() const
{
    return m_type == ScheduleType::instant ? appLocalized(QStringLiteral("This session can't be stopped once it starts"))
                                           : appLocalized(QStringLiteral("Once saved, this schedule can't be edited or deleted"));
}

QVariantList BlockEditorModel::trailingApps() const
{
    QVariantList shown;
    if (m_kind != BlockKind::apps)
        return shown;
    for (const QString& id : apps()) {
        // The limit counts shown entries, so applications that are not found take up none of the
        // four places.
        if (shown.size() == 4)
            break;
        const auto info = m_env.appInfo ? m_env.appInfo(id) : std::nullopt;
        if (!info)
            continue;
        // An application without a name is shown by its bundle identifier.
        shown << QVariantMap{{QStringLiteral("bundleId"), id},
                             {QStringLiteral("name"), info->name.isEmpty() ? id : info->name},
                             {QStringLiteral("icon"), appicon::url(info->icon).toString()}};
    }
    return shown;
}

void BlockEditorModel::setShowLockedAlert(bool shown)
{
    if (shown == m_showLockedAlert)
        return;
    m_showLockedAlert = shown;
    emit changed();
}

PCSchedule BlockEditorModel::draftSchedule(ScheduleStore& store) const
{
    const int m = std::max(m_minutes, minimumMinutes);
    BlockList targets = m_targets;
    if (m_kind == BlockKind::websites) {
        // Applications picked earlier do not travel along in a website session.
        targets.apps.clear();
        // Every block list is its own: a new one (still the empty list's all-zero id) gets a fresh id.
        if (targets.id.isNull())
            targets.id = QUuid::createUuid();
    } else {
        // Starting from the empty list keeps websites and categories out of an application
        // session. The list gets a new id on each save, even when a stored session is edited.
        targets = BlockList::empty();
        targets.id = QUuid::createUuid();
        targets.apps = m_targets.apps;
    }
    const QDateTime at = now();
    const std::optional<QDateTime> anchor = m_existing ? instantAnchor() : std::nullopt;
    const QDateTime from = anchor.value_or(at);

    PCSchedule s;
    // Editing keeps the stored id, so the result stands for the same session; a new one gets an
    // upper-case UUID without braces.
    s.id = m_existing ? m_existing->id : QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    if (!EditorControls::isBlankName(m_name)) {
        s.name = m_name;
    } else {
        // The caller passes a store that has not been loaded here, and the default name is worked
        // out from its schedules.
        store.load();
        s.name = EditorControls::defaultSessionName(store.schedules(),
                                                    m_existing ? std::optional<QString>(m_existing->id) : std::nullopt);
    }
    s.type = m_type;
    switch (m_type) {
    case ScheduleType::daily:
        s.startTime = m_start;
        s.endTime = m_end;
        // Seven days are stored as no selection, which open() reads back as the whole week.
        if (m_days.size() < 7)
            s.selectedDays = m_days;
        break;
    case ScheduleType::instant:
        s.startTime = from;
        s.endTime = from.addSecs(qint64(m) * 60);
        break;
    case ScheduleType::alltime:
        // An all-time session has no length, so start and end are the same moment; the anchor is
        // empty for this type, which makes that moment now.
        s.startTime = from;
        s.endTime = from;
        break;
    }
    s.blockListId = std::nullopt;
    s.templateImageName = m_existing ? m_existing->templateImageName : std::nullopt;
    // Strictness is dropped for all-time sessions even when the switch is on; the draft's own flag
    // stays as it was.
    s.isStrict = m_strict && m_type != ScheduleType::alltime;
    s.kind = m_kind;
    s.targets = targets;
    return s;
}

bool BlockEditorModel::save()
{
    if (!canSave() || isLocked())
        return false;
    auto store = makeStore();
    // write() dereferences the writer and a store from the same factory, so both are checked
    // before the session is built.
    if (!store || !m_env.writer)
        return false;
    return write(draftSchedule(*store));
}

bool BlockEditorModel::write(const PCSchedule& session)
{
    auto store = makeStore();
    const SessionEditPolicy::Decision decision = m_env.writer->save(session, *store);
    if (decision.allowed()) {
        emit dismissRequested();
        return true;
    }
    switch (decision.refusal) {
    case SessionEditPolicy::Refusal::strict:
        // A strict refusal shows through this property rather than through refused().
        setShowLockedAlert(true);
        break;
    case SessionEditPolicy::Refusal::pinRequired: {
        // Ask the PIN now and write the same session once it is entered.
        QPointer<BlockEditorModel> self(this);
        SessionWriter* writer = m_env.writer;
        // The callback may run after the editor is gone, hence the QPointer. It holds the session
        // by value, so what gets written is the draft as it was at save(), without later edits,
        // and write() asks the writer for its decision again.
        writer->request(SessionEditPolicy::Operation::edit, session.id, *store, [self, session] {
            if (self)
                self->write(session);
        });
        emit refused(SessionEditPolicy::refusalName(decision.refusal));
        break;
    }
    default:
        emit refused(SessionEditPolicy::refusalName(decision.refusal));
        break;
    }
    // False also covers the PIN case, where a later write() can still succeed and emit
    // dismissRequested().
    return false;
}

QObject* BlockEditorModel::makeAppPicker()
{
    if (!m_env.makeAppPicker)
        return nullptr;
    // Kept in a variable because apps() returns a new list per call; begin and end taken from two
    // calls would belong to different lists.
    const QStringList current = apps();
    QPointer<BlockEditorModel> self(this);
    std::unique_ptr<AppPickerViewModel> picker =
        m_env.makeAppPicker(QSet<QString>(current.cbegin(), current.cend()), [self](const QSet<QString>& chosen) {
            // The picker can outlive the editor, so the guard is tested before the whole set is
            // replaced. setApps() then emits changed() if the choice differs.
            if (self)
                self->setApps(QStringList(chosen.cbegin(), chosen.cend()));
        });
    // The picker goes to QML without an owner on this side, so the JavaScript engine is told to
    // delete it; release() then keeps the unique_ptr from destroying it on return.
    if (picker)
        QQmlEngine::setObjectOwnership(picker.get(), QQmlEngine::JavaScriptOwnership);
    return picker.release();
}
