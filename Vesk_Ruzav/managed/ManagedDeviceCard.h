#pragma once

#include "managed/ManagedDevice.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class ManagedScreenContext;

namespace platform {
class Timer;
}

// The header of a managed child phone: which phone it is (the child device's name and type, as the
// account service lists it), when it last reported to the managed-devices service, and its battery when
// that reading is less than six hours old. The texts are read afresh whenever the record or the child
// device changes, and on the device screen's 30-second beat of the platform clock, so the time since the
// last report, the reading's age and the six-hour limit follow time without a reload. GUI thread only.
class ManagedDeviceCardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the parental screen")
    // The child device: its name (may be empty; the card then says "Unknown Device") and its type's raw
    // value ("ANDROID", "IOS", "MAC", "WEB", "DESKTOP").
    Q_PROPERTY(QString deviceName READ deviceName WRITE setDeviceName NOTIFY changed)
    Q_PROPERTY(QString deviceType READ deviceType WRITE setDeviceType NOTIFY changed)
    Q_PROPERTY(QString symbol READ symbol NOTIFY changed)
    Q_PROPERTY(QString platformText READ platformText NOTIFY changed)
    // {key, count} of the time since the last report; empty when the phone never reported.
    Q_PROPERTY(QVariantMap seen READ seen NOTIFY changed)
    // The recent battery level (0-100), -1 when there is none to show.
    Q_PROPERTY(int batteryLevel READ batteryLevel NOTIFY changed)
    Q_PROPERTY(QString batterySymbol READ batterySymbol NOTIFY changed)
    // {key, count} of the reading's age when it is more than 15 minutes old; empty otherwise.
    Q_PROPERTY(QVariantMap batteryAge READ batteryAge NOTIFY changed)

public:
    explicit ManagedDeviceCardModel(ManagedScreenContext* context, QObject* parent = nullptr);
    ~ManagedDeviceCardModel() override;

    QString deviceName() const { return m_deviceName; }
    void setDeviceName(const QString& name);
    QString deviceType() const { return m_deviceType; }
    void setDeviceType(const QString& type);

    QString symbol() const;
    QString platformText() const;
    QVariantMap seen() const;
    int batteryLevel() const;
    QString batterySymbol() const;
    QVariantMap batteryAge() const;

signals:
    void changed();

private:
    const ManagedDevice* record() const;
    // What follows time: the time since the last report and the battery with its age.
    QVariantList timeTexts() const;
    void tick();

    QPointer<ManagedScreenContext> m_context;
    QString m_deviceName;
    QString m_deviceType;
    std::unique_ptr<platform::Timer> m_tick;
    QVariantList m_shownTimes;
};
