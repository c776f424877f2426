#pragma once

#include "backend/Restriction.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimeZone>
#include <QtQml/qqmlregistration.h>

#include <functional>

class AppIcons;
class ManagedDeviceModel;
class ManagedDeviceService;
class PinGate;

namespace platform {
class Clock;
}

// What every managed-device screen of one child's phone works with: the phone's model, the service for
// the location history and locate requests, the icon cache, the PIN gate for weakening edits, the
// clock and trusted time, the parent's time zone, and the child's restrictions with their reload. The
// parental screen makes one for the selected managed phone and hands it to the screens' view models.
// GUI thread only.
class ManagedScreenContext : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the parental screen")
    Q_PROPERTY(QString childName READ childName NOTIFY childChanged)

public:
    struct Reach {
        ManagedDeviceModel* model = nullptr;
        ManagedDeviceService* service = nullptr;
        AppIcons* icons = nullptr;
        // Null: edits that weaken the phone's protection are refused (nothing can ask the PIN).
        PinGate* pinGate = nullptr;
        platform::Clock* clock = nullptr;
        // The trusted time by which rules are judged; empty: the clock's time.
        std::function<QDateTime()> now;
        // The zone rules are judged in (the parent's own); invalid: the clock's zone.
        QTimeZone zone;
        // The child's restrictions as last loaded, and their reload.
        std::function<QList<Restriction>()> restrictions;
        std::function<QCoro::Task<void>()> reloadRestrictions;
        QString childName;
    };

    explicit ManagedScreenContext(Reach reach, QObject* parent = nullptr);
    ~ManagedScreenContext() override;

    ManagedDeviceModel* model() const { return m_reach.model; }
    ManagedDeviceService* service() const { return m_reach.service; }
    AppIcons* icons() const { return m_reach.icons; }
    PinGate* pinGate() const { return m_reach.pinGate; }
    platform::Clock& clock() const;
    QDateTime now() const;
    QTimeZone zone() const;
    QList<Restriction> restrictions() const;
    // Reloads the child's restrictions; restrictionsChanged follows when they arrive.
    QCoro::Task<void> reloadRestrictions();
    QString childName() const { return m_reach.childName; }
    void setChildName(const QString& name);

    // Runs `work` behind the PIN; without a gate the work is dropped.
    void behindPin(std::function<void()> work);

    // The owner calls this when the child's restrictions were published anew.
    void notifyRestrictionsChanged() { emit restrictionsChanged(); }

signals:
    void restrictionsChanged();
    void childChanged();

private:
    Reach m_reach;
};
