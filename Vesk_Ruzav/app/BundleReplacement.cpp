#include "app/BundleReplacement.h"

#include "platform/PropertyList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString prefixOf(const QString& name, const char* kind)
{
    return QLatin1Char('.') + name + QLatin1Char('.') + QLatin1String(kind) + QLatin1Char('.');
}

bool isDirectory(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool exists(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

bool move(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

QVariantMap infoPlist(const QString& bundle)
{
    QFile file(bundle + QStringLiteral("/Contents/Info.plist"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const auto parsed = platform::plist::parse(file.readAll());
    return parsed ? parsed->toMap() : QVariantMap{};
}
} // namespace

BundleReplacement::BundleReplacement(QString destination)
    : m_destination(QDir::cleanPath(std::move(destination)))
{
}

QString BundleReplacement::folder() const { return QFileInfo(m_destination).path(); }

QString BundleReplacement::name() const { return QFileInfo(m_destination).fileName(); }

QString BundleReplacement::newCopyPath() const
{
    return folder() + QLatin1Char('/') + prefixOf(name(), "new") + QString::number(QCoreApplication::applicationPid());
}

QString BundleReplacement::oldCopyPath() const
{
    return folder() + QLatin1Char('/') + prefixOf(name(), "old") + QString::number(QCoreApplication::applicationPid());
}

void BundleReplacement::recover() const
{
    const QDir dir(folder());
    const QString newPrefix = prefixOf(name(), "new");
    const QString oldPrefix = prefixOf(name(), "old");
    const auto leftovers = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                             QDir::Time);
    if (!exists(m_destination)) {
        for (const QFileInfo& item : leftovers) { // newest first
            if (item.fileName().startsWith(oldPrefix) && isDirectory(item.filePath())) {
                move(item.filePath(), m_destination);
                break;
            }
        }
    }
    for (const QFileInfo& item : leftovers) {
        if ((item.fileName().startsWith(newPrefix) || item.fileName().startsWith(oldPrefix)) && exists(item.filePath()))
            removeItem(item.filePath());
    }
}

bool BundleReplacement::commit() const
{
    const QString fresh = newCopyPath();
    const QString old = oldCopyPath();
    const bool hadDestination = exists(m_destination);
    if (hadDestination && !move(m_destination, old))
        return false;
    if (!move(fresh, m_destination)) {
        if (hadDestination)
            move(old, m_destination);
        return false;
    }
    if (hadDestination)
        removeItem(old);
    return true;
}

void BundleReplacement::discardNewCopy() const { removeItem(newCopyPath()); }

void BundleReplacement::removeItem(const QString& path)
{
    // Links are removed, never followed.
    if (isDirectory(path))
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

bool BundleReplacement::copyTree(const QString& source, const QString& destination)
{
    const QFileInfo root(source);
    if (!isDirectory(source) || !QDir().mkpath(destination))
        return false;
    QFile::setPermissions(destination, root.permissions());
    const auto entries = QDir(source).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString target = destination + QLatin1Char('/') + entry.fileName();
        if (entry.isSymLink()) {
            QByteArray link(4096, Qt::Uninitialized);
            const ssize_t n = ::readlink(QFile::encodeName(entry.filePath()).constData(), link.data(), size_t(link.size()));
            if (n < 0 || n >= link.size())
                return false;
            link.truncate(int(n));
            if (::symlink(link.constData(), QFile::encodeName(target).constData()) != 0)
                return false;
        } else if (entry.isDir()) {
            if (!copyTree(entry.filePath(), target))
                return false;
        } else if (entry.isFile()) {
            if (!QFile::copy(entry.filePath(), target))
                return false;
        } else {
            return false;
        }
    }
    return true;
}

std::optional<QString> BundleReplacement::bundleVersion(const QString& bundle)
{
    const QVariant version = infoPlist(bundle).value(QStringLiteral("CFBundleVersion"));
    if (version.typeId() != QMetaType::QString)
        return std::nullopt;
    return version.toString();
}

QString BundleReplacement::executablePath(const QString& bundle)
{
    QString executable = infoPlist(bundle).value(QStringLiteral("CFBundleExecutable")).toString();
    // A name, never a path: the bundle's own text does not lead the launch elsewhere.
    if (executable.isEmpty() || executable.contains(QLatin1Char('/')) || executable == QLatin1String("..")
        || executable == QLatin1String("."))
        executable = QStringLiteral("Vesk Redav");
    return QDir::cleanPath(bundle) + QStringLiteral("/Contents/MacOS/") + executable;
}

int BundleReplacement::compareVersions(const QString& a, const QString& b)
{
    const QStringList left = a.trimmed().split(QLatin1Char('.'));
    const QStringList right = b.trimmed().split(QLatin1Char('.'));
    for (qsizetype i = 0; i < std::max(left.size(), right.size()); ++i) {
        const qulonglong l = left.value(i).toULongLong();
        const qulonglong r = right.value(i).toULongLong();
        if (l != r)
            return l < r ? -1 : 1;
    }
    return 0;
}
