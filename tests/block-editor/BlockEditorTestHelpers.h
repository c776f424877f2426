#pragma once

// Helpers the block editor's screen tests share.

#include <QObject>
#include <QQmlProperty>
#include <QVariant>

// A property of a QML object read by name; nothing without the object.
inline QVariant prop(QObject* object, const char* name)
{
    return object ? QQmlProperty::read(object, QString::fromLatin1(name)) : QVariant();
}
