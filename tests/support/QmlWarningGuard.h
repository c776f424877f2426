#pragma once

#include <QStringList>

// Collects every warning, critical and fatal message Qt reports while it lives (QML warnings
// included), except the known registration noise of the web engine's QML types on Qt 6.4 and the
// offscreen platform's notes that it cannot raise windows, and the application's warning that the remote
// configuration's host cannot be reached.
class QmlWarningGuard {
public:
    QmlWarningGuard();
    ~QmlWarningGuard();
    QmlWarningGuard(const QmlWarningGuard&) = delete;
    QmlWarningGuard& operator=(const QmlWarningGuard&) = delete;

    QStringList warnings() const;
};
