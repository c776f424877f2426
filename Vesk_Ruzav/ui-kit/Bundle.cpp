/*
 * Reads a bundle's property list into a dictionary and picks the name to display from it. Failures
 * while loading end in an empty dictionary, for which displayName() gives nothing.
 */
#include "ui-kit/Bundle.h"

#include "platform/PropertyList.h"

#include <QFile>
#include <QMetaType>

Bundle::Bundle(QVariantMap infoDictionary)
    : m_info(std::move(infoDictionary))
{
}

Bundle Bundle::atPath(const QString& bundlePath)
{
    QFile file(bundlePath + QStringLiteral("/Contents/Info.plist"));
    // An empty path would otherwise address "/Contents/Info.plist" at the file system's root.
    if (bundlePath.isEmpty() || !file.open(QIODevice::ReadOnly))
        return Bundle();
    const std::optional<QVariant> parsed = platform::plist::parse(file.readAll());
    if (!parsed || parsed->metaType().id() != QMetaType::QVariantMap)
        return Bundle();
    return Bundle(parsed->toMap());
}

std::optional<QString> Bundle::displayName() const
{
    for (const char* key : {"CFBundleDisplayName", "CFBundleName"}) {
        const QVariant value = m_info.value(QString::fromLatin1(key));
        // Only the type is tested, so an empty text under the first key still wins over the
        // second.
        if (value.metaType().id() == QMetaType::QString)
            return value.toString();
    }
    return std::nullopt;
}
