#pragma once

#include "backend/Restriction.h"
#include "block-editor/AppPickerPaneModel.h"
#include "block-editor/InstalledApp.h"
#include "block-editor/ScheduleDraft.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <functional>
#include <optional>

// The three ways the quick-block sheet blocks an application, in the order of its tiles.
enum class BlockingModeSelection { quick, always, schedule };
constexpr std::array<BlockingModeSelection, 3> blockingModeSelectionAllCases()
{
    return {BlockingModeSelection::quick, BlockingModeSelection::always, BlockingModeSelection::schedule};
}
// "Quick", "Always", "Schedule" (the tile titles); reading takes exactly these.
QString blockingModeSelectionRawValue(BlockingModeSelection mode);
std::optional<BlockingModeSelection> blockingModeSelectionFromRawValue(const QString& raw);
QString blockingModeSelectionSymbolName(BlockingModeSelection mode);
QString blockingModeSelectionSubtitle(BlockingModeSelection mode);

// The lengths of a quick block, in minutes, in the order of the chips.
enum class QuickBlockDuration {
    oneMinute = 1,
    fifteenMinutes = 15,
    thirtyMinutes = 30,
    oneHour = 60,
    twoHours = 120,
    fourHours = 240,
    eightHours = 480,
    oneWeek = 10080,
};
constexpr std::array<QuickBlockDuration, 8> quickBlockDurationAllCases()
{
    return {QuickBlockDuration::oneMinute, QuickBlockDuration::fifteenMinutes, QuickBlockDuration::thirtyMinutes,
            QuickBlockDuration::oneHour,   QuickBlockDuration::twoHours,       QuickBlockDuration::fourHours,
            QuickBlockDuration::eightHours, QuickBlockDuration::oneWeek};
}
std::optional<QuickBlockDuration> quickBlockDurationFromMinutes(int minutes);
// "1 min", "1 hour", "1 week", ...; shown as it is.
QString quickBlockDurationLabel(QuickBlockDuration duration);

// The parent's quick-block sheet: pick one of the child's applications that is not blocked yet and
// block it for a while from now, for good, or on a weekly schedule. It stores nothing: confirm() hands
// the result to exactly one callback and the view then closes its card. GUI thread only.
class AppSelectorSheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the parental screen that opens the sheet")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(AppPickerPaneModel* pane READ pane CONSTANT)
    Q_PROPERTY(ScheduleDraftModel* draft READ draft CONSTANT)
    // The BlockingModeSelection case, as its index.
    Q_PROPERTY(int blockingMode READ blockingModeIndex WRITE setBlockingModeIndex NOTIFY blockingModeChanged)
    // The QuickBlockDuration's minutes.
    Q_PROPERTY(int selectedDuration READ selectedDurationMinutes WRITE setSelectedDurationMinutes NOTIFY
                   selectedDurationChanged)
    // {title, symbol, subtitle} per mode, in order.
    Q_PROPERTY(QVariantList modes READ modes CONSTANT)
    // {minutes, label} per duration, in order.
    Q_PROPERTY(QVariantList durations READ durations CONSTANT)
    Q_PROPERTY(QString confirmTitle READ confirmTitle NOTIFY confirmChanged)
    Q_PROPERTY(QString confirmSymbol READ confirmSymbol NOTIFY confirmChanged)
    Q_PROPERTY(bool canConfirm READ canConfirm NOTIFY confirmChanged)

public:
    using AppBlocked = std::function<void(const InstalledApp&, BlockingMode, std::optional<int> minutes)>;
    using AppScheduled = std::function<void(const InstalledApp&, const BlockSchedule&)>;

    // `installedApps` in display order (system applications already left out by the caller);
    // `blockedPackages` are never offered.
    AppSelectorSheetModel(QString title, const QList<InstalledApp>& installedApps, const QSet<QString>& blockedPackages,
                          AppBlocked onAppBlocked, AppScheduled onAppScheduled, QObject* parent = nullptr);

    // The candidates: `installedApps` in order without the blocked packages (exact comparison).
    static QList<InstalledApp> offeredApps(const QList<InstalledApp>& installedApps,
                                           const QSet<QString>& blockedPackages);

    const QString& title() const { return m_title; }
    AppPickerPaneModel* pane() { return &m_pane; }
    ScheduleDraftModel* draft() { return &m_draft; }

    BlockingModeSelection blockingMode() const { return m_mode; }
    void setBlockingMode(BlockingModeSelection mode);
    int blockingModeIndex() const { return int(m_mode); }
    void setBlockingModeIndex(int index);
    QuickBlockDuration selectedDuration() const { return m_duration; }
    void setSelectedDuration(QuickBlockDuration duration);
    int selectedDurationMinutes() const { return int(m_duration); }
    void setSelectedDurationMinutes(int minutes);

    QVariantList modes() const;
    QVariantList durations() const;
    // "Quick Block for 1 hour", "Always Block" or "Schedule Block"; shown as it is.
    QString confirmTitle() const;
    QString confirmSymbol() const { return blockingModeSelectionSymbolName(m_mode); }
    // An application is chosen and, for a schedule, the draft has a name, a start that differs from its
    // end and at least one day.
    bool canConfirm() const;

    // Hands the choice to its callback: quick gives (app, quick, minutes), always (app, always, none),
    // schedule (app, the draft as a BlockSchedule). Refused (false, nothing called) while canConfirm is
    // false. The view closes the card when this returns true.
    Q_INVOKABLE bool confirm();

signals:
    void blockingModeChanged();
    void selectedDurationChanged();
    void confirmChanged();

private:
    const QString m_title;
    AppPickerPaneModel m_pane;
    ScheduleDraftModel m_draft;
    BlockingModeSelection m_mode = BlockingModeSelection::quick;
    QuickBlockDuration m_duration = QuickBlockDuration::oneHour;
    AppBlocked m_onAppBlocked;
    AppScheduled m_onAppScheduled;
};
