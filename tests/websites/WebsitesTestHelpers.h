#pragma once

// Helpers the website screens' tests share.

#include <QObject>
#include <QQmlProperty>
#include <QVariant>

// The QML property `name` of `object` (invalid when there is no object).
inline QVariant prop(QObject* object, const char* name)
{
    return object ? QQmlProperty::read(object, QString::fromLatin1(name)) : QVariant();
}
