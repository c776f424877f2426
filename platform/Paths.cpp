#include "platform/Paths.h"

#include "platform/PrivateFiles.h"

#include <QDir>
#include <QStandardPaths>

namespace platform {

namespace {
QString clean(const QString& path) { return QDir::cleanPath(path); }
} // namespace

Paths Paths::underRoot(const QString& root)
{
    Paths p;
    const QString r = clean(QDir(root).absolutePath());
    const QString library = r + QStringLiteral("/home/Library");
    p.m_applicationSupport = library + QStringLiteral("/Application Support");
    p.m_caches = library + QStringLiteral("/Caches");
    p.m_library = library;
    p.m_preferences = library + QStringLiteral("/Preferences");
    p.m_groupContainers = library + QStringLiteral("/Group Containers");
    p.m_systemRoot = r;
    return p;
}

Paths Paths::fromEnvironment()
{
    const QString root = qEnvironmentVariable(rootVariable);
    if (!root.isEmpty())
        return underRoot(root);
    return forApplication();
}

Paths Paths::forApplication()
{
    Paths p;
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    p.m_applicationSupport = clean(data);
    p.m_caches = clean(cache);
    p.m_library = clean(data + QStringLiteral("/VeskRedav/Library"));
    p.m_preferences = clean(config + QStringLiteral("/VeskRedav/Preferences"));
    p.m_groupContainers = clean(data + QStringLiteral("/VeskRedav/Group Containers"));
    p.m_systemRoot = clean(data + QStringLiteral("/VeskRedav/System"));
    return p;
}

QString Paths::preferencesFile(const QString& domain) const
{
    // A domain is a reverse-DNS name; anything that could act as a path separator is replaced.
    QString name = domain;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("_");
    return m_preferences + QLatin1Char('/') + name + QStringLiteral(".plist");
}

std::optional<QString> Paths::appGroupContainer(const QString& groupId) const
{
    QString name = groupId;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return std::nullopt;
    const QString folder = m_groupContainers + QLatin1Char('/') + name;
    if (!makePrivateFolder(folder))
        return std::nullopt;
    return folder;
}

QString Paths::fixed(const QString& absolutePath) const
{
    // Resolve "." and ".." against the root itself, so that no path can climb out of it.
    QStringList kept;
    for (const QString& part : absolutePath.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            if (!kept.isEmpty())
                kept.removeLast();
            continue;
        }
        kept << part;
    }
    if (kept.isEmpty())
        return m_systemRoot;
    return m_systemRoot + QLatin1Char('/') + kept.join(QLatin1Char('/'));
}

bool isPathInside(const QString& path, const QString& folder)
{
    const QString p = clean(path);
    const QString f = clean(folder);
    if (p == f)
        return true;
    const QString prefix = f.endsWith(QLatin1Char('/')) ? f : f + QLatin1Char('/');
    return p.startsWith(prefix);
}

} // namespace platform
