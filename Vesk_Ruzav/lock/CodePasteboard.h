#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QJSEngine;
class QQmlEngine;

// Puts a code on the desktop clipboard from QML, replacing what was there.
class CodePasteboard : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using Writer = std::function<void(const QString& text)>;

    static CodePasteboard* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);
    // Where texts go (the clipboard by default); tests put a recorder here.
    static void setWriter(Writer writer);

    Q_INVOKABLE void setString(const QString& text);
};
