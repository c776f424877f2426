#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// How the code screens write a code's duration and expiry.
class EmergencyCodeFormat : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static EmergencyCodeFormat* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    // "5m", "2h", "1h 30m".
    Q_INVOKABLE static QString duration(int minutes);
    // The instant in the interface's language: abbreviated date and short time, in the local zone.
    Q_INVOKABLE static QString expiry(const QVariant& when);
};
