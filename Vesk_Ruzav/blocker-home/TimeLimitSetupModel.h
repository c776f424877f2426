#pragma once

#include "blocking/AppLimit.h"
#include "blocking/InstalledApps.h"

#include <QObject>
#include <QSet>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class AnalyticsManager;
class AppPickerViewModel;

// What the time-limit sheet reads through, gathered by the screen that opens it (or a test).
struct TimeLimitSetupEnvironment {
    AnalyticsManager* analytics = nullptr;
    // An installed application's name and icon, none when it is not installed.
    std::function<std::optional<InstalledApps::Info>(const QString& bundleId)> appInfo;
    // While a parent has unlocked this child's Mac the sheet offers no site picker.
    std::function<bool()> isParentUnlocked;
    // The app picker card's model over `apps`, handing the saved set to `onSave`; none: no picker.
    std::function<std::unique_ptr<AppPickerViewModel>(const QSet<QString>& apps,
                                                      std::function<void(const QSet<QString>&)> onSave)>
        makeAppPicker;
};

// The time-limit setup sheet's state and rules: a new daily limit or an edit of a given one. It never
// writes a store: `save` builds the whole limit and hands it to the caller, which stores it (and may
// refuse). The state is seeded once, at the sheet's first appearance; later appearances (a picker
// card closing over it) keep the user's unsaved edits. GUI thread only.
class TimeLimitSetupModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the screen that opens the sheet")

    Q_PROPERTY(bool isEdit READ isEdit CONSTANT)
    Q_PROPERTY(bool canDelete READ canDelete CONSTANT)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString emoji READ emoji NOTIFY changed)
    // Bundle identifiers, sorted.
    Q_PROPERTY(QStringList apps READ apps WRITE setApps NOTIFY changed)
    // Domains, in order.
    Q_PROPERTY(QStringList sites READ sites WRITE setSites NOTIFY changed)
    Q_PROPERTY(int allowedMinutes READ allowedMinutes WRITE setAllowedMinutes NOTIFY changed)
    Q_PROPERTY(bool untilTomorrow READ untilTomorrow WRITE setUntilTomorrow NOTIFY changed)
    Q_PROPERTY(int blockedMinutes READ blockedMinutes NOTIFY changed)
    // Day numbers, Sunday 1 to Saturday 7.
    Q_PROPERTY(QVariantList days READ days WRITE setDays NOTIFY changed)
    Q_PROPERTY(bool strictMode READ strictMode WRITE setStrictMode NOTIFY changed)
    Q_PROPERTY(bool canSave READ canSave NOTIFY changed)
    // The rows' summaries; null while empty (the row shows "None selected").
    Q_PROPERTY(QVariant appsSummary READ appsSummary NOTIFY changed)
    Q_PROPERTY(QVariant sitesSummary READ sitesSummary NOTIFY changed)
    Q_PROPERTY(QString headline READ headline NOTIFY changed)
    Q_PROPERTY(QString scheduleLine READ scheduleLine NOTIFY changed)
    Q_PROPERTY(QString blockedText READ blockedText NOTIFY changed)
    Q_PROPERTY(bool showsWebsites READ showsWebsites NOTIFY changed)

public:
    static constexpr int minimumAllowance = 5;
    static constexpr int stepMinutes = 15;
    static constexpr int longestBlock = 720;

    // Stores the finished limit; false when it was refused (the sheet stays open).
    using OnSave = std::function<bool(const AppLimit&)>;

    TimeLimitSetupModel(TimeLimitSetupEnvironment environment, std::optional<AppLimit> existing, OnSave onSave,
                        std::function<void()> onDelete = {}, QObject* parent = nullptr);

    bool isEdit() const { return m_existing.has_value(); }
    bool canDelete() const { return isEdit() && bool(m_onDelete); }
    QString name() const { return m_name; }
    void setName(const QString& name);
    QString emoji() const { return m_emoji; }
    QStringList apps() const;
    void setApps(const QStringList& apps);
    QStringList sites() const { return m_sites; }
    void setSites(const QStringList& sites);
    int allowedMinutes() const { return m_allowedMinutes; }
    void setAllowedMinutes(int minutes);
    bool untilTomorrow() const { return m_untilTomorrow; }
    void setUntilTomorrow(bool until);
    int blockedMinutes() const { return m_blockedMinutes; }
    QVariantList days() const;
    void setDays(const QVariantList& days);
    bool strictMode() const { return m_strict; }
    void setStrictMode(bool strict);

    bool canSave() const;
    QVariant appsSummary() const;
    QVariant sitesSummary() const;
    QString headline() const;
    QString scheduleLine() const;
    QString blockedText() const;
    bool showsWebsites() const;

    // The sheet came on screen: "time_limit_setup_opened", and the first time the seeding.
    Q_INVOKABLE void appeared();
    // The header's close button: "custom_schedule_setup_cancelled", then `dismissRequested`.
    Q_INVOKABLE void close();
    Q_INVOKABLE void stepDown();
    Q_INVOKABLE void stepUp();
    // The limit `save` would hand over now (the allowance raised to its minimum).
    AppLimit draftLimit() const;
    // Raises the allowance to 5 minutes, records "time_limit_save_tapped" and hands the limit over;
    // `dismissRequested` when the caller stored it.
    Q_INVOKABLE bool save();
    // The delete confirmation's "Delete": the caller's delete, then `dismissRequested`.
    Q_INVOKABLE void confirmDelete();
    // A new app picker card's model over the limit's applications; its Save replaces them.
    Q_INVOKABLE QObject* makeAppPicker();
    // A typed domain as a limit stores it ("" when it is none), for the plain website card.
    Q_INVOKABLE static QString cleanDomain(const QString& text);

signals:
    void changed();
    void dismissRequested();

private:
    void seed();

    TimeLimitSetupEnvironment m_env;
    std::optional<AppLimit> m_existing;
    OnSave m_onSave;
    std::function<void()> m_onDelete;
    bool m_seeded = false;
    QString m_newId;

    QString m_name;
    QString m_emoji = QStringLiteral("\u23F3");
    QSet<QString> m_apps;
    QStringList m_sites;
    int m_allowedMinutes = 30;
    bool m_untilTomorrow = true;
    int m_blockedMinutes = 60;
    QSet<Day> m_days;
    bool m_strict = false;
};
