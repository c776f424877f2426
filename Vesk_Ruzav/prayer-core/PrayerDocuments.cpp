#include "prayer-core/PrayerDocuments.h"

#include "platform/BoundedFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

namespace prayer {

namespace {

std::optional<QByteArray> readDocument(const QString& directory, const char* baseName)
{
    platform::bounded::ReadRule rule;
    rule.maxSize = documentSizeLimit;
    return platform::bounded::read(documentPath(directory, QString::fromLatin1(baseName)), rule);
}

} // namespace

QString documentPath(const QString& directory, const QString& baseName)
{
    return directory + QLatin1Char('/') + baseName + QStringLiteral(".json");
}

std::optional<PrayerSettings> readSettingsDocument(const QString& directory)
{
    const std::optional<QByteArray> bytes = readDocument(directory, settingsFileName);
    if (!bytes)
        return std::nullopt;
    return PrayerSettings::decode(*bytes);
}

QList<HijriMonth> readMonthsDocument(const QString& directory)
{
    const std::optional<QByteArray> bytes = readDocument(directory, monthsFileName);
    if (!bytes)
        return {};
    return decodeMonths(*bytes).value_or(QList<HijriMonth>{});
}

std::optional<QString> readStampDocument(const QString& directory)
{
    const std::optional<QByteArray> bytes = readDocument(directory, feedStampFileName);
    if (!bytes)
        return std::nullopt;
    // The document is a bare JSON string; the parser takes only arrays and objects at the top, so the
    // string is read as the one element of an array.
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson('[' + *bytes + ']', &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    const QJsonArray array = document.array();
    if (array.size() != 1 || !array.first().isString())
        return std::nullopt;
    return array.first().toString();
}

QByteArray encodeStamp(const QString& stamp)
{
    const QByteArray array = QJsonDocument(QJsonArray{stamp}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

bool writeDocument(const QString& directory, const QString& baseName, const std::optional<QByteArray>& bytes)
{
    const QString path = documentPath(directory, baseName);
    if (!bytes) {
        QFile::remove(path);
        return !QFileInfo::exists(path);
    }
    if (!QDir().mkpath(directory))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(*bytes) != bytes->size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace prayer
