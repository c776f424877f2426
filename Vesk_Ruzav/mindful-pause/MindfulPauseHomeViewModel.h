#pragma once

#include "blocking/OrgMindfulPause.h"
#include "mindful-pause/MindfulScreensContext.h"
#include "platform/NotificationCenter.h"

#include <QObject>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The state of the mindful-pause screen: the guarded targets with the minutes each gave back, the
// organisation's or parent's targets with their pause length, grace and opens, today's let-go rate, the
// lifetime figures, the reset choice and the how-it-works flag.
//
// It reloads on "veskBlockingPolicyChanged", when the application becomes active and when asked (the
// screen appearing, the setup card closing, a target removed). "MindfulPauseOpenSetup" opens the setup
// card (`showSetup`). Rights are checked here: opening the setup and choosing a reset need
// canChangeSettings, removing a managed target a parent unlock. On a child's Mac without the parent's
// unlock the screen stays readable, and a tap on a control that changes a setting asks for the parent's
// lock PIN (`askingParent`) instead of acting. GUI thread only.
//
// A target appears to QML as {key, name, minutesText}; a managed one as {key, name, iconPath, iconUrl, isWebsite,
// breathesText, pausesAgainText, opensText ("" when it has no daily limit)}. Names are shown verbatim.
class MindfulPauseHomeViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList apps READ apps NOTIFY reloaded)
    Q_PROPERTY(QVariantList orgApps READ orgApps NOTIFY reloaded)
    Q_PROPERTY(QString orgTitle READ orgTitle NOTIFY reloaded)
    Q_PROPERTY(QString appsSubtitle READ appsSubtitle NOTIFY reloaded)
    Q_PROPERTY(int triggeredToday READ triggeredToday NOTIFY reloaded)
    Q_PROPERTY(int letGoToday READ letGoToday NOTIFY reloaded)
    Q_PROPERTY(QString percentText READ percentText NOTIFY reloaded)
    // The rate bar's value: letGo / triggered, or undefined without triggers.
    Q_PROPERTY(QVariant rate READ rate NOTIFY reloaded)
    Q_PROPERTY(bool isSteady READ isSteady NOTIFY reloaded)
    Q_PROPERTY(QString preventionsText READ preventionsText NOTIFY reloaded)
    Q_PROPERTY(QString timeSavedText READ timeSavedText NOTIFY reloaded)
    Q_PROPERTY(int resetSeconds READ resetSeconds NOTIFY resetChanged)
    Q_PROPERTY(QString resetLabel READ resetLabel NOTIFY resetChanged)
    // {seconds, label} of the five choices, in order.
    Q_PROPERTY(QVariantList resetOptions READ resetOptions CONSTANT)
    Q_PROPERTY(bool savingGrace READ savingGrace NOTIFY savingGraceChanged)
    Q_PROPERTY(bool showSetup READ showSetup WRITE setShowSetup NOTIFY showSetupChanged)
    Q_PROPERTY(bool hidesHowItWorks READ hidesHowItWorks WRITE setHidesHowItWorks NOTIFY hidesHowItWorksChanged)
    Q_PROPERTY(bool canChangeSettings READ canChangeSettings NOTIFY rightsChanged)
    // Whether the setup card can be made (the composition root installed its model's maker).
    Q_PROPERTY(bool makesSetup READ makesSetup CONSTANT)
    Q_PROPERTY(bool isParentUnlocked READ isParentUnlocked NOTIFY rightsChanged)
    // A gated tap asked for the parent's lock PIN; cleared by the card's dismissal or once settings can
    // be changed.
    Q_PROPERTY(bool askingParent READ askingParent WRITE setAskingParent NOTIFY askingParentChanged)
    // The last refusal's text (a localisation key), empty when none.
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)

public:
    static constexpr const char* policyChangedNotification = "veskBlockingPolicyChanged";
    static constexpr const char* openSetupNotification = "MindfulPauseOpenSetup";
    static constexpr const char* introSeenKey = "hasSeenMindfulPauseIntro";
    static constexpr int defaultPauseSeconds = 9;
    static constexpr const char* parentSaveFailedMessage = "Couldn't reach Vesk ID. Try again.";

    // Over the shared context; an empty screen without one.
    explicit MindfulPauseHomeViewModel(QObject* parent = nullptr);
    explicit MindfulPauseHomeViewModel(MindfulScreensContext* context, QObject* parent = nullptr);

    QVariantList apps() const { return m_apps; }
    QVariantList orgApps() const { return m_orgApps; }
    QStringList appKeys() const;
    QStringList orgKeys() const;
    QString orgTitle() const;
    QString appsSubtitle() const;
    int triggeredToday() const { return m_today.triggered; }
    int letGoToday() const { return m_today.letGo; }
    QString percentText() const;
    QVariant rate() const;
    bool isSteady() const;
    QString preventionsText() const;
    QString timeSavedText() const;
    int resetSeconds() const { return m_resetSeconds; }
    QString resetLabel() const;
    QVariantList resetOptions() const;
    bool savingGrace() const { return m_savingGrace; }
    bool showSetup() const { return m_showSetup; }
    void setShowSetup(bool show);
    bool hidesHowItWorks() const;
    void setHidesHowItWorks(bool hides);
    bool canChangeSettings() const;
    bool isParentUnlocked() const;
    QString message() const { return m_message; }
    bool askingParent() const { return m_askingParent; }
    void setAskingParent(bool asking);

    // Recomputes every figure and list.
    Q_INVOKABLE void reload();
    // A tap on a control that changes a setting: true when settings can be changed; otherwise asks for
    // the parent's lock PIN and answers false.
    Q_INVOKABLE bool mayChange();
    // Opens the setup card; refused (false) while settings cannot be changed.
    Q_INVOKABLE bool openSetup();
    // A new model for the setup card, owned by the QML that asks (null while the card cannot be made).
    Q_INVOKABLE QObject* makeSetupModel();
    bool makesSetup() const;
    // The reset sheet's choice: stored locally, or on a parent-unlocked child's Mac written into the
    // parent's restriction. False when refused (no right, a save under way, an unknown option, no way
    // to reach the parent).
    Q_INVOKABLE bool applyReset(int seconds);
    // Takes a managed target off the parent's list; only with a parent unlock.
    Q_INVOKABLE bool removeManaged(const QString& key);
    // The grace in force, as the option nearest to it.
    int nearestResetSeconds() const;

signals:
    void reloaded();
    void resetChanged();
    void savingGraceChanged();
    void showSetupChanged();
    void hidesHowItWorksChanged();
    void rightsChanged();
    void messageChanged();
    void askingParentChanged();

private:
    void setReset(int seconds);
    void setMessage(const QString& message);
    QVariantMap orgRow(const QString& key, const OrgMindfulPause::Policy& policy) const;

    MindfulScreensContext* m_context;
    platform::ObserverToken m_policyObserver;
    platform::ObserverToken m_setupObserver;

    QVariantList m_apps;
    QVariantList m_orgApps;
    MindfulPauseStats::Totals m_totals;
    MindfulPauseRate::Today m_today;
    int m_resetSeconds = 30;
    bool m_savingGrace = false;
    bool m_showSetup = false;
    bool m_askingParent = false;
    QString m_message;
};
