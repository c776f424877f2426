/*
 * Turns a chosen application, a mode, a duration and a schedule draft into one callback call. The
 * free functions map the enum cases to fixed strings, and the reverse lookups search the AllCases
 * arrays, so a case absent from those arrays can be neither parsed nor offered. The model's
 * setters ignore equal values and otherwise announce the change, with confirmChanged covering the
 * button's title, symbol and enabled state. canConfirm() is the single gate that confirm() passes
 * before it picks the callback for the mode.
 */
#include "block-editor/AppSelectorSheet.h"

#include <QVariantMap>

QString blockingModeSelectionRawValue(BlockingModeSelection mode)
{
    switch (mode) {
    case BlockingModeSelection::quick:
        return QStringLiteral("Quick");
    case BlockingModeSelection::always:
        return QStringLiteral("Always");
    case BlockingModeSelection::schedule:
        return QStringLiteral("Schedule");
    }
    // Reached just by a value outside the enum; having no default label lets the compiler warn
    // when a new case is left out of the switch.
    return {};
}

std::optional<BlockingModeSelection> blockingModeSelectionFromRawValue(const QString& raw)
{
    // Searching through the forward mapping keeps both directions in step. The comparison is
    // case-sensitive, so "quick" gives nullopt while "Quick" gives the case.
    for (BlockingModeSelection mode : blockingModeSelectionAllCases()) {
        if (blockingModeSelectionRawValue(mode) == raw)
            return mode;
    }
    return std::nullopt;
}

QString blockingModeSelectionSymbolName(BlockingModeSelection mode)
{
    switch (mode) {
    case BlockingModeSelection::quick:
        return QStringLiteral("timer");
    case BlockingModeSelection::always:
        return QStringLiteral("nosign");
    case BlockingModeSelection::schedule:
        return QStringLiteral("clock");
    }
    return {};
}

QString blockingModeSelectionSubtitle(BlockingModeSelection mode)
{
    switch (mode) {
    case BlockingModeSelection::quick:
        return QStringLiteral("Temporary");
    case BlockingModeSelection::always:
        return QStringLiteral("Permanent");
    case BlockingModeSelection::schedule:
        return QStringLiteral("Recurring");
    }
    return {};
}

std::optional<QuickBlockDuration> quickBlockDurationFromMinutes(int minutes)
{
    // Accepts exact lengths without rounding: 60 gives oneHour, 45 gives nullopt.
    for (QuickBlockDuration duration : quickBlockDurationAllCases()) {
        if (int(duration) == minutes)
            return duration;
    }
    return std::nullopt;
}

QString quickBlockDurationLabel(QuickBlockDuration duration)
{
    switch (duration) {
    case QuickBlockDuration::oneMinute:
        return QStringLiteral("1 min");
    case QuickBlockDuration::fifteenMinutes:
        return QStringLiteral("15 min");
    case QuickBlockDuration::thirtyMinutes:
        return QStringLiteral("30 min");
    case QuickBlockDuration::oneHour:
        return QStringLiteral("1 hour");
    case QuickBlockDuration::twoHours:
        return QStringLiteral("2 hours");
    case QuickBlockDuration::fourHours:
        return QStringLiteral("4 hours");
    case QuickBlockDuration::eightHours:
        return QStringLiteral("8 hours");
    case QuickBlockDuration::oneWeek:
        return QStringLiteral("1 week");
    }
    return {};
}

AppSelectorSheetModel::AppSelectorSheetModel(QString title, const QList<InstalledApp>& installedApps,
                                             const QSet<QString>& blockedPackages, AppBlocked onAppBlocked,
                                             AppScheduled onAppScheduled, QObject* parent)
    : QObject(parent)
    , m_title(std::move(title))
    , m_pane(offeredApps(installedApps, blockedPackages))
    , m_onAppBlocked(std::move(onAppBlocked))
    , m_onAppScheduled(std::move(onAppScheduled))
{
    // canConfirm() reads both the pane's selection and the draft, so a change in either has to
    // reach confirmChanged; otherwise the button would keep its old enabled state.
    connect(&m_pane, &AppPickerPaneModel::selectionChanged, this, &AppSelectorSheetModel::confirmChanged);
    connect(&m_draft, &ScheduleDraftModel::draftChanged, this, &AppSelectorSheetModel::confirmChanged);
}

QList<InstalledApp> AppSelectorSheetModel::offeredApps(const QList<InstalledApp>& installedApps,
                                                       const QSet<QString>& blockedPackages)
{
    QList<InstalledApp> offered;
    for (const InstalledApp& app : installedApps) {
        if (!blockedPackages.contains(app.packageName))
            offered << app;
    }
    return offered;
}

void AppSelectorSheetModel::setBlockingMode(BlockingModeSelection mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    emit blockingModeChanged();
    // The confirm title, symbol and enabled state all depend on the mode, so they are announced
    // together with it.
    emit confirmChanged();
}

void AppSelectorSheetModel::setBlockingModeIndex(int index)
{
    const auto all = blockingModeSelectionAllCases();
    // An index such as -1 or 3 leaves the mode as it was. The lower bound has to be tested before
    // the cast, which would turn -1 into a huge unsigned index.
    if (index >= 0 && index < int(all.size()))
        setBlockingMode(all[std::size_t(index)]);
}

void AppSelectorSheetModel::setSelectedDuration(QuickBlockDuration duration)
{
    if (duration == m_duration)
        return;
    m_duration = duration;
    emit selectedDurationChanged();
    // In quick mode the confirm title contains the duration's label, so it has to be read again.
    emit confirmChanged();
}

void AppSelectorSheetModel::setSelectedDurationMinutes(int minutes)
{
    // Minutes that match no duration keep the previous choice.
    if (const auto duration = quickBlockDurationFromMinutes(minutes))
        setSelectedDuration(*duration);
}

QVariantList AppSelectorSheetModel::modes() const
{
    QVariantList modes;
    for (BlockingModeSelection mode : blockingModeSelectionAllCases()) {
        modes << QVariantMap{{QStringLiteral("title"), blockingModeSelectionRawValue(mode)},
                             {QStringLiteral("symbol"), blockingModeSelectionSymbolName(mode)},
                             {QStringLiteral("subtitle"), blockingModeSelectionSubtitle(mode)}};
    }
    return modes;
}

QVariantList AppSelectorSheetModel::durations() const
{
    QVariantList durations;
    for (QuickBlockDuration duration : quickBlockDurationAllCases()) {
        durations << QVariantMap{{QStringLiteral("minutes"), int(duration)},
                                 {QStringLiteral("label"), quickBlockDurationLabel(duration)}};
    }
    return durations;
}

QString AppSelectorSheetModel::confirmTitle() const
{
    switch (m_mode) {
    case BlockingModeSelection::quick:
        return QStringLiteral("Quick Block for ") + quickBlockDurationLabel(m_duration);
    case BlockingModeSelection::always:
        return QStringLiteral("Always Block");
    case BlockingModeSelection::schedule:
        return QStringLiteral("Schedule Block");
    }
    return {};
}

bool AppSelectorSheetModel::canConfirm() const
{
    if (!m_pane.hasSelection())
        return false;
    // The draft counts in schedule mode alone, so a half-filled one does not hold back a quick or
    // permanent block.
    return m_mode != BlockingModeSelection::schedule || m_draft.draft().isAcceptable();
}

bool AppSelectorSheetModel::confirm()
{
    // Besides refusing an incomplete choice, this establishes the selection that the dereference
    // below relies on.
    if (!canConfirm())
        return false;
    // A copy, so a callback that changes the pane's selection does not change the application it
    // was given.
    const InstalledApp app = *m_pane.selectedApp();
    switch (m_mode) {
    case BlockingModeSelection::quick:
        // The enum's value is the length in minutes, so twoHours passes 120.
        if (m_onAppBlocked)
            m_onAppBlocked(app, BlockingMode::quick, int(m_duration));
        break;
    case BlockingModeSelection::always:
        if (m_onAppBlocked)
            m_onAppBlocked(app, BlockingMode::always, std::nullopt);
        break;
    case BlockingModeSelection::schedule:
        if (m_onAppScheduled)
            m_onAppScheduled(app, m_draft.draft().toBlockSchedule());
        break;
    }
    return true;
}
