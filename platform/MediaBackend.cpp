#include "platform/MediaBackend.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QPluginLoader>
#include <QStringList>

namespace platform::media {

namespace {
Q_LOGGING_CATEGORY(lcMedia, "vesk.platform.media", QtInfoMsg)

// Whether the plug-in's metadata names the back end (Qt's own factory matches on these keys).
bool namesBackend(const QJsonObject& metaData)
{
    const QJsonArray keys = metaData.value(QLatin1String("MetaData")).toObject().value(QLatin1String("Keys")).toArray();
    for (const auto& key : keys) {
        if (key.toString() == QLatin1String(backendName))
            return true;
    }
    return false;
}
} // namespace

void chooseBackend()
{
    qputenv("QT_MEDIA_BACKEND", backendName);
}

bool backendLoadsFrom(const QStringList& pluginFolders, QString* reason)
{
    QStringList failures;
    for (const QString& folder : pluginFolders) {
        const QDir multimedia(folder + QStringLiteral("/multimedia"));
        const QStringList files = multimedia.entryList(QDir::Files);
        for (const QString& name : files) {
            QPluginLoader loader(multimedia.filePath(name));
            if (!namesBackend(loader.metaData()))
                continue;
            // Loading it resolves every library it needs; it stays loaded for Qt's own loader.
            if (loader.load())
                return true;
            failures << loader.errorString();
        }
    }
    if (reason) {
        *reason = failures.isEmpty()
            ? QStringLiteral("no plug-in of the \"%1\" media back end in %2")
                  .arg(QLatin1String(backendName), pluginFolders.join(QStringLiteral(", ")))
            : failures.join(QStringLiteral("; "));
    }
    return false;
}

bool backendUsable()
{
    static const bool usable = [] {
        QString reason;
        const bool loads = backendLoadsFrom(QCoreApplication::libraryPaths(), &reason);
        if (!loads)
            qCWarning(lcMedia).noquote() << "The media back end cannot be loaded, so no video is shown:" << reason;
        return loads;
    }();
    return usable;
}

} // namespace platform::media
