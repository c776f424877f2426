#pragma once

#include "blocking/InstalledApps.h"
#include "mindful-pause/GuardedItemsAccess.h"
#include "platform/NotificationCenter.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class DeviceRoleState;

// The setup screen of the mindful pause: the applications and websites that get a pause. Every change
// goes straight to the guarded items (nothing is staged); the screen keeps its own copy of the list,
// `guarded`, read when it is made, after each change it makes and whenever "veskBlockingPolicyChanged"
// is posted on the default centre.
//
// On a family child's Mac the list is the parent's: only applications can be changed, and only while a
// parent holds an unlock of this Mac and the child-side sync that carries the change is installed
// (without it the change is refused with a message). The screen asks to close when the parent unlock
// ends. These rights are checked by the operations themselves. GUI thread only.
class MindfulPauseSetupModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the mindful-pause screen that presents it")
    // "apps" or "sites".
    Q_PROPERTY(QString pane READ pane WRITE setPane NOTIFY paneChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(QString newDomain READ newDomain WRITE setNewDomain NOTIFY newDomainChanged)
    Q_PROPERTY(QStringList guarded READ guarded NOTIFY guardedChanged)
    // The pane picker is left out on a family child's Mac.
    Q_PROPERTY(bool showsPanePicker READ showsPanePicker NOTIFY guardedChanged)
    // The applications offered: {bundleID, name, iconUrl, guarded} each, in name order; then the guarded
    // applications the scan does not know, in stored order.
    Q_PROPERTY(QVariantList apps READ appRows NOTIFY appsChanged)
    Q_PROPERTY(QStringList guardedDomains READ guardedDomains NOTIFY guardedChanged)
    // {name, domain, guarded} per suggestion, in the fixed order.
    Q_PROPERTY(QVariantList suggestions READ suggestionRows NOTIFY guardedChanged)
    // Why the last change was refused; empty after a change that went through.
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)

public:
    enum class Pane { apps, sites };

    struct Suggestion {
        QString name;
        QString domain;
    };
    // Instagram, X, YouTube, TikTok, Reddit, Facebook: each service's bare main domain.
    static const QList<Suggestion>& websiteSuggestions();

    // `hiddenBundleIDs` are never offered: the applications the blocker ignores and this application.
    // `roles` answers whether a parent holds an unlock (none: never).
    MindfulPauseSetupModel(GuardedItemsAccess guardedItems, InstalledApps& installedApps,
                           QSet<QString> hiddenBundleIDs, DeviceRoleState* roles,
                           platform::NotificationCenter& defaultCenter, QObject* parent = nullptr);

    QString pane() const { return m_pane == Pane::apps ? QStringLiteral("apps") : QStringLiteral("sites"); }
    void setPane(const QString& pane);
    const QString& query() const { return m_query; }
    void setQuery(const QString& query);
    const QString& newDomain() const { return m_newDomain; }
    void setNewDomain(const QString& text);
    const QStringList& guarded() const { return m_guarded; }
    bool showsPanePicker() const;
    const QString& notice() const { return m_notice; }

    // The installed applications in name order, without the hidden ones; with a query only those whose
    // name holds it (case-insensitive, not trimmed; bundle identifiers are not searched).
    QList<MacInstalledApp> filteredApps() const;
    // The domains of the "web:" keys of `guarded` whose domain holds a ".", in order.
    QStringList guardedDomains() const;
    QVariantList appRows() const;
    QVariantList suggestionRows() const;

    // Guards the application when `guarded` does not hold it, else stops guarding it. False when refused.
    Q_INVOKABLE bool toggleApp(const QString& bundleID);
    // Guards "web:" + normalizeHost(text); a host without a "." or with a blank is ignored (false) and
    // `newDomain` keeps its text. Empties `newDomain` when it still holds `text`.
    Q_INVOKABLE bool addWebsite(const QString& text);
    Q_INVOKABLE bool removeWebsite(const QString& domain);
    Q_INVOKABLE bool toggleSuggestion(const QString& domain);
    Q_INVOKABLE void reloadGuarded();
    // The close button and "Done": closing writes nothing.
    Q_INVOKABLE void close() { emit closeRequested(); }

signals:
    void paneChanged();
    void queryChanged();
    void newDomainChanged();
    void guardedChanged();
    void appsChanged();
    void noticeChanged();
    // The screen is to close (done, closed, or the parent unlock ended on a family child's Mac).
    void closeRequested();

private:
    bool isFamilyChild() const;
    bool isParentUnlocked() const;
    // Whether a change may go ahead now; sets the notice when it may not.
    bool mayChange(bool website);
    void setNotice(const QString& text);

    GuardedItemsAccess m_items;
    InstalledApps& m_installedApps;
    const QSet<QString> m_hidden;
    QPointer<DeviceRoleState> m_roles;
    platform::ObserverToken m_policyObserver;

    Pane m_pane = Pane::apps;
    QString m_query;
    QString m_newDomain;
    QStringList m_guarded;
    QString m_notice;
};
