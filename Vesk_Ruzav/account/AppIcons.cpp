#include "account/AppIcons.h"

#include "platform/Defaults.h"

#include <QVariantMap>

namespace {

AppIcons*& sharedInstance()
{
    static AppIcons* instance = nullptr;
    return instance;
}

// The text values of a stored dictionary; anything else is skipped.
QHash<QString, QString> storedTexts(const platform::Defaults& defaults, const QString& key)
{
    QHash<QString, QString> texts;
    const QVariantMap stored = defaults.dictionary(key).value_or(QVariantMap());
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        if (it.value().typeId() == QMetaType::QString)
            texts.insert(it.key(), it.value().toString());
    }
    return texts;
}

} // namespace

AppIcons::AppIcons(platform::Defaults& standardDefaults)
    : m_defaults(standardDefaults)
{
    const QHash<QString, QString> urls = storedTexts(m_defaults, QLatin1String(iconsKey));
    for (auto it = urls.cbegin(); it != urls.cend(); ++it) {
        const QUrl url(it.value());
        if (url.isValid())
            m_iconUrls.insert(it.key(), url);
    }
    m_names = storedTexts(m_defaults, QLatin1String(namesKey));
}

AppIcons* AppIcons::shared()
{
    return sharedInstance();
}

void AppIcons::setShared(AppIcons* instance)
{
    sharedInstance() = instance;
}

void AppIcons::store(const QString& bundleId, const QUrl& iconUrl, const QString& name)
{
    m_iconUrls.insert(bundleId, iconUrl);
    m_names.insert(bundleId, name);

    QVariantMap urls;
    for (auto it = m_iconUrls.cbegin(); it != m_iconUrls.cend(); ++it)
        urls.insert(it.key(), it.value().toString());
    QVariantMap names;
    for (auto it = m_names.cbegin(); it != m_names.cend(); ++it)
        names.insert(it.key(), it.value());
    m_defaults.set(QLatin1String(iconsKey), urls);
    m_defaults.set(QLatin1String(namesKey), names);
}

void AppIcons::clear()
{
    m_iconUrls.clear();
    m_names.clear();
    m_defaults.remove(QLatin1String(iconsKey));
    m_defaults.remove(QLatin1String(namesKey));
}
