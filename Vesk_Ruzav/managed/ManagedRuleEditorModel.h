#pragma once

#include "backend/Restriction.h"
#include "blocking/PCSchedule.h"
#include "managed/ManagedDevice.h"
#include "managed/ManagedPickerModel.h"
#include "managed/ManagedRule.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class AppIcons;

// The card in which a parent edits one website or app rule of a managed phone: a draft that starts from
// the caller's rule (a template of a kind for a new rule, the row's rule for an existing one). The mode and
// whether the rule has a daily limit come with the draft; the card edits the items (through the picker),
// a Now rule's duration, a limit's minutes, and a schedule's times and days.
//
// Save hands the finished rule to `onSave` (a new Now rule, or a rule that becomes one, starts at the
// moment of saving) and Delete Rule calls `onDelete`; both then ask the card to close (`closeRequested`).
// Storing either is the caller's work. A window whose start is not before its end is kept as written: it
// covers, on each chosen day, midnight to its end and its start to midnight, which is how the phone
// enforces it, and `midnightNote` says so. GUI thread only.
class ManagedRuleEditorModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the blocker list")
    Q_PROPERTY(bool isWebsites READ isWebsites CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(bool canDelete READ canDelete CONSTANT)
    Q_PROPERTY(QStringList items READ items NOTIFY draftChanged)
    // "3 websites" / "3 apps"; null without items.
    Q_PROPERTY(QVariant itemsSummary READ itemsSummary NOTIFY draftChanged)
    Q_PROPERTY(bool showsDuration READ showsDuration CONSTANT)
    Q_PROPERTY(int minutes READ minutes WRITE setMinutes NOTIFY draftChanged)
    Q_PROPERTY(QVariantList durationChoices READ durationChoices NOTIFY draftChanged)
    Q_PROPERTY(bool showsLimit READ showsLimit CONSTANT)
    Q_PROPERTY(int limit READ limit WRITE setLimit NOTIFY draftChanged)
    Q_PROPERTY(QVariantList limitChoices READ limitChoices NOTIFY draftChanged)
    Q_PROPERTY(bool showsLimitNote READ showsLimitNote CONSTANT)
    Q_PROPERTY(bool showsSchedule READ showsSchedule CONSTANT)
    Q_PROPERTY(QDateTime fromDate READ fromDate NOTIFY draftChanged)
    Q_PROPERTY(QDateTime toDate READ toDate NOTIFY draftChanged)
    // Empty unless the window crosses midnight (or starts where it ends).
    Q_PROPERTY(QString midnightNote READ midnightNote NOTIFY draftChanged)
    // Day numbers, Sunday 1 ... Saturday 7.
    Q_PROPERTY(QVariantList days READ dayNumbers NOTIFY draftChanged)
    Q_PROPERTY(bool showsClockNote READ showsClockNote CONSTANT)
    Q_PROPERTY(bool canSave READ canSave NOTIFY draftChanged)
    // The open picker, null while none is open.
    Q_PROPERTY(ManagedPickerModel* picker READ picker NOTIFY pickerChanged)

public:
    struct Opening {
        BlockKind kind = BlockKind::websites;
        ManagedDevice device;
        QList<Restriction> restrictions;
        std::optional<ManagedRule> old;
        ManagedRule draft;
        std::function<QDateTime()> now;
        QTimeZone zone;
        AppIcons* icons = nullptr;
        std::function<void(const ManagedRule&)> onSave;
        std::function<void()> onDelete;
    };

    explicit ManagedRuleEditorModel(Opening opening, QObject* parent = nullptr);
    ~ManagedRuleEditorModel() override;

    static const QList<int>& baseDurations(); // 15 minutes to a day
    static const QList<int>& baseLimits();    // 15 minutes to 8 hours

    bool isWebsites() const { return m_opening.kind == BlockKind::websites; }
    QString title() const;
    bool canDelete() const { return m_opening.old.has_value(); }
    const ManagedRule& draft() const { return m_draft; }
    QStringList items() const { return m_draft.items; }
    QVariant itemsSummary() const;
    bool showsDuration() const { return m_draft.mode == ScheduleType::instant; }
    int minutes() const { return m_draft.minutes; }
    void setMinutes(int minutes);
    QVariantList durationChoices() const;
    bool showsLimit() const { return m_draft.limit.has_value(); }
    int limit() const { return m_draft.limit.value_or(60); }
    void setLimit(int minutes);
    QVariantList limitChoices() const;
    bool showsLimitNote() const { return showsLimit() && m_opening.device.limitsReady != true; }
    bool showsSchedule() const { return m_draft.mode == ScheduleType::daily; }
    QDateTime fromDate() const;
    QDateTime toDate() const;
    Q_INVOKABLE void setFromDate(const QDateTime& date);
    Q_INVOKABLE void setToDate(const QDateTime& date);
    void setWindow(int from, int to);
    QString midnightNote() const;
    QVariantList dayNumbers() const;
    Q_INVOKABLE void setDays(const QVariantList& days);
    bool showsClockNote() const { return m_draft.mode != ScheduleType::alltime; }
    bool canSave() const;

    // The items of the phone's other rules of the kind, and the apps the picker offers.
    QSet<QString> takenItems() const;
    QList<ManagedDevice::App> pickerApps() const;
    ManagedPickerModel* picker() const { return m_picker; }
    Q_INVOKABLE void openPicker();
    Q_INVOKABLE void closePicker();

    // The draft as it is saved.
    ManagedRule result() const;
    Q_INVOKABLE void save();
    Q_INVOKABLE void deleteRule();
    // The header's close button: nothing is handed back.
    Q_INVOKABLE void close() { emit closeRequested(); }

signals:
    void draftChanged();
    void pickerChanged();
    void closeRequested();

private:
    QDateTime now() const;
    QList<ManagedRule> otherRules() const;
    static QVariantList choices(QList<int> base, int current);

    Opening m_opening;
    ManagedRule m_draft;
    QPointer<ManagedPickerModel> m_picker;
};
