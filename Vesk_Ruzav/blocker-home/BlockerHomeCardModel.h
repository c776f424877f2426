#pragma once

#include "blocker-home/ActiveSessionsSource.h"
#include "platform/NotificationCenter.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The blocker's card on the home screen: whether any block runs now and how many. Its two counts are
// loaded from a fresh ActiveSessionsSource (nothing kept between loads) when the card comes on screen,
// when the application becomes active again and on "veskBlockingPolicyChanged"; an injected card keeps
// the counts it was given and never loads. It writes nothing. GUI thread only.
class BlockerHomeCardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Sessions and schedules plus time limits, as last loaded.
    Q_PROPERTY(int scheduleCount READ scheduleCount WRITE setScheduleCount NOTIFY countsChanged)
    // Rows blocking at the last load.
    Q_PROPERTY(int activeCount READ activeCount WRITE setActiveCount NOTIFY countsChanged)
    Q_PROPERTY(bool isInjected READ isInjected WRITE setInjected NOTIFY countsChanged)
    // "new", "off" or "active".
    Q_PROPERTY(QString state READ state NOTIFY countsChanged)

public:
    static constexpr const char* policyChangedNotification = "veskBlockingPolicyChanged";

    explicit BlockerHomeCardModel(QObject* parent = nullptr);
    // `services` outlives the model; none: the card never loads.
    explicit BlockerHomeCardModel(const ActiveSessionsSource::Services* services, QObject* parent = nullptr);

    // The composition root's sources of the card's counts.
    static void setServices(const ActiveSessionsSource::Services* services);

    int scheduleCount() const { return m_scheduleCount; }
    void setScheduleCount(int count);
    int activeCount() const { return m_activeCount; }
    void setActiveCount(int count);
    bool isInjected() const { return m_injected; }
    void setInjected(bool injected);
    QString state() const;

    Q_INVOKABLE void appeared();
    Q_INVOKABLE void applicationBecameActive();
    void load();

signals:
    void countsChanged();

private:
    const ActiveSessionsSource::Services* m_services;
    platform::ObserverToken m_policyObserver;
    // The application coming to the front reloads as a policy change does.
    platform::ObserverToken m_activeObserver;
    int m_scheduleCount = 0;
    int m_activeCount = 0;
    bool m_injected = false;
};
