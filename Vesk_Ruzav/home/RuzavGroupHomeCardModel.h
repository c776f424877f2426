#pragma once

#include "home/RuzavCatalog.h"
#include "platform/NotificationCenter.h"

#include <QColor>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// One guard group's card on the home screen: how many of its guards are in force, whether the user's own
// choice or only the organisation (or parent) keeps them on, and, for the risky-word group, how many
// words are guarded. A guard the user switched on that is not enforced because no account is signed in
// on a personal Mac shows as such ("signedOut"), with the way to sign in. Reloaded when the card appears, when the application comes back to the front and on
// "veskBlockingPolicyChanged". It writes nothing. GUI thread only.
class RuzavGroupHomeCardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The group's raw value ("reelsAndShorts", ...); another text leaves the model without a group.
    Q_PROPERTY(QString group READ group WRITE setGroup NOTIFY groupChanged)
    Q_PROPERTY(QString title READ title NOTIFY groupChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY groupChanged)
    Q_PROPERTY(QString symbol READ symbol NOTIFY groupChanged)
    Q_PROPERTY(QColor tint READ tint NOTIFY groupChanged)
    // RuzavSpec::toVariant of the group's guards.
    Q_PROPERTY(QVariantList specs READ specs NOTIFY groupChanged)
    Q_PROPERTY(int guardCount READ guardCount NOTIFY groupChanged)
    Q_PROPERTY(int enabledCount READ enabledCount NOTIFY stateChanged)
    // "orgLocked", "enforcing", "signedOut" (the user switched a guard on, but nothing is enforced
    // without an account) or "off".
    Q_PROPERTY(QString pill READ pill NOTIFY stateChanged)
    Q_PROPERTY(int wordCount READ wordCount NOTIFY stateChanged)
    // Whether the words text shows: the risky-word group while a guard is in force.
    Q_PROPERTY(bool showsWordCount READ showsWordCount NOTIFY stateChanged)
    // The lock's accessible name (a key).
    Q_PROPERTY(QString lockCaption READ lockCaption NOTIFY stateChanged)

public:
    enum class Pill { off, enforcing, orgLocked, signedOut };

    explicit RuzavGroupHomeCardModel(QObject* parent = nullptr);
    explicit RuzavGroupHomeCardModel(RuzavEnvironment environment, QObject* parent = nullptr);

    QString group() const;
    void setGroup(const QString& raw);
    QString title() const;
    QString subtitle() const;
    QString symbol() const;
    QColor tint() const;
    QVariantList specs() const;
    int guardCount() const;

    int enabledCount() const { return m_enabledCount; }
    Pill pillState() const { return m_pill; }
    QString pill() const;
    int wordCount() const { return m_wordCount; }
    bool showsWordCount() const;
    QString lockCaption() const { return m_lockCaption; }

    Q_INVOKABLE void appeared();
    Q_INVOKABLE void reload();
    // The signed-out card's "Sign In".
    Q_INVOKABLE void signIn();

signals:
    void groupChanged();
    void stateChanged();

private:
    RuzavEnvironment m_env;
    RuzavCatalog m_catalog{m_env};
    std::optional<RuzavGroup> m_group;
    platform::ObserverToken m_policyObserver;
    platform::ObserverToken m_activeObserver;
    int m_enabledCount = 0;
    Pill m_pill = Pill::off;
    int m_wordCount = 0;
    QString m_lockCaption;
};
