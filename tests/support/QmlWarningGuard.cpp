#include "support/QmlWarningGuard.h"

#include <QMutex>
#include <QRegularExpression>
#include <QtGlobal>

namespace {
QMutex warningsMutex;
QStringList collected;
QtMessageHandler previous = nullptr;

bool isKnownNoise(const QString& message)
{
    // Qt 6.4 prints these while registering the web engine's QML types; they are harmless.
    static const QRegularExpression registration(
        QStringLiteral("^QWebEngine\\w+ is neither a QObject, nor default- and copy-constructible"));
    // The offscreen platform cannot raise or activate windows, and a bare test machine has no
    // runtime folder, and the web engine finds no GPU offscreen; each says so once.
    static const QRegularExpression environment(
        QStringLiteral("^(This plugin does not support \\w+|QStandardPaths: XDG_RUNTIME_DIR not set|No suitable graphics backend found)"));
    return registration.match(message).hasMatch() || environment.match(message).hasMatch();
}

// A test machine reaches no remote configuration host: the application's one warning about it (tested
// where the configuration is) says so whenever a test starts the whole application.
bool isUnreachableConfiguration(const QMessageLogContext& context)
{
    return context.category && qstrcmp(context.category, "vesk.app.remoteconfig") == 0;
}

void collectWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtDebugMsg && type != QtInfoMsg && !isKnownNoise(message) && !isUnreachableConfiguration(context)) {
        QMutexLocker lock(&warningsMutex);
        collected << message;
    }
    if (previous)
        previous(type, context, message);
}
} // namespace

QmlWarningGuard::QmlWarningGuard()
{
    QMutexLocker lock(&warningsMutex);
    collected.clear();
    previous = qInstallMessageHandler(collectWarning);
}

QmlWarningGuard::~QmlWarningGuard() { qInstallMessageHandler(previous); }

QStringList QmlWarningGuard::warnings() const
{
    QMutexLocker lock(&warningsMutex);
    return collected;
}
