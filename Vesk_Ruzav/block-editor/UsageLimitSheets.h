#pragma once

#include "block-editor/AppPickerPaneModel.h"
#include "block-editor/InstalledApp.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <functional>
#include <optional>

// The daily limits a parent can give one of the child's applications, in minutes, in chip order.
enum class UsageLimitDuration {
    fifteenMinutes = 15,
    thirtyMinutes = 30,
    oneHour = 60,
    twoHours = 120,
    threeHours = 180,
    fourHours = 240,
    sixHours = 360,
    eightHours = 480,
};
constexpr std::array<UsageLimitDuration, 8> usageLimitDurationAllCases()
{
    return {UsageLimitDuration::fifteenMinutes, UsageLimitDuration::thirtyMinutes, UsageLimitDuration::oneHour,
            UsageLimitDuration::twoHours,       UsageLimitDuration::threeHours,    UsageLimitDuration::fourHours,
            UsageLimitDuration::sixHours,       UsageLimitDuration::eightHours};
}
std::optional<UsageLimitDuration> usageLimitDurationFromMinutes(int minutes);
// The chip label and the add button's title, as text keys ("1 hour", "Set 1 hour/day limit").
QString usageLimitDurationLabel(UsageLimitDuration duration);
QString usageLimitDurationButtonTitle(UsageLimitDuration duration);

// A limit in short form: "45m" below an hour, "2h" for whole hours, else one decimal ("1.5h").
QString usageLimitShortText(int minutes);

// The add sheet: one of the child's applications without a limit, and a daily limit from the table.
// It stores nothing: setLimit() hands (app, minutes) to the callback and the view closes its card.
// GUI thread only.
class UsageLimitSheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the parental screen that opens the sheet")
    Q_PROPERTY(AppPickerPaneModel* pane READ pane CONSTANT)
    // The selected UsageLimitDuration's minutes.
    Q_PROPERTY(int selectedMinutes READ selectedMinutes WRITE setSelectedMinutes NOTIFY selectedChanged)
    // {minutes, label} per chip; labels are text keys.
    Q_PROPERTY(QVariantList choices READ choices CONSTANT)
    // The footer button's title key.
    Q_PROPERTY(QString buttonTitle READ buttonTitle NOTIFY selectedChanged)

public:
    using SetLimit = std::function<void(const InstalledApp&, int minutes)>;

    UsageLimitSheetModel(const QList<InstalledApp>& installedApps, const QSet<QString>& existingLimitPackages,
                         SetLimit onSetLimit, QObject* parent = nullptr);

    // `installedApps` in order without those that already have a limit.
    static QList<InstalledApp> offeredApps(const QList<InstalledApp>& installedApps,
                                           const QSet<QString>& existingLimitPackages);

    AppPickerPaneModel* pane() { return &m_pane; }
    int selectedMinutes() const { return int(m_selected); }
    void setSelectedMinutes(int minutes);
    QVariantList choices() const;
    QString buttonTitle() const { return usageLimitDurationButtonTitle(m_selected); }

    // Reports the chosen application and the selected limit; refused (false) without a chosen one.
    Q_INVOKABLE bool setLimit();

signals:
    void selectedChanged();

private:
    AppPickerPaneModel m_pane;
    UsageLimitDuration m_selected = UsageLimitDuration::oneHour;
    SetLimit m_onSetLimit;
};

// The edit sheet of one application's limit: a new limit from the table, or removal. A limit in force
// that the table does not hold (90 minutes, say) is offered as one more choice, in minute order, and
// starts selected, so that "Update Limit" untouched reports the limit unchanged rather than lowering it.
// GUI thread only.
class EditUsageLimitSheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the parental screen that opens the sheet")
    Q_PROPERTY(QString appName READ appName CONSTANT)
    Q_PROPERTY(int currentLimitMinutes READ currentLimitMinutes CONSTANT)
    // The current limit in short form ("1.5h").
    Q_PROPERTY(QString currentLimitText READ currentLimitText CONSTANT)
    Q_PROPERTY(int selectedMinutes READ selectedMinutes WRITE setSelectedMinutes NOTIFY selectedChanged)
    // {minutes, label, verbatim} per chip: table labels are text keys; the limit in force outside the
    // table is shown as it is.
    Q_PROPERTY(QVariantList choices READ choices CONSTANT)

public:
    using Update = std::function<void(int minutes)>;
    using Remove = std::function<void()>;

    EditUsageLimitSheetModel(QString appName, QString packageName, int currentLimitMinutes, Update onUpdate,
                             Remove onRemove, QObject* parent = nullptr);

    const QString& appName() const { return m_appName; }
    const QString& packageName() const { return m_packageName; }
    int currentLimitMinutes() const { return m_currentLimitMinutes; }
    QString currentLimitText() const { return usageLimitShortText(m_currentLimitMinutes); }
    int selectedMinutes() const { return m_selectedMinutes; }
    // Takes only the minutes of a choice.
    void setSelectedMinutes(int minutes);
    QVariantList choices() const;

    Q_INVOKABLE void update();
    Q_INVOKABLE void remove();

signals:
    void selectedChanged();

private:
    bool offers(int minutes) const;

    const QString m_appName;
    const QString m_packageName;
    const int m_currentLimitMinutes;
    int m_selectedMinutes;
    Update m_onUpdate;
    Remove m_onRemove;
};
