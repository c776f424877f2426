/*
 * Turns text keys into displayed strings by asking compiled Qt catalogues and falling back to the
 * key. A language code becomes a short list of candidate file names, and the first one that opens
 * supplies the catalogue. The translator and the bundle both query catalogues that were opened
 * beforehand and are shared with them. The two application-level functions hand over to the shared
 * LanguageManager and still give an answer when there is none.
 */
#include "ui-kit/Localization.h"

#include "ui-kit/LanguageManager.h"

#include <QFileInfo>

QStringList lprojCandidates(const QString& code)
{
    QString full = code;
    full.replace(QLatin1Char('_'), QLatin1Char('-'));
    const QStringList pieces = full.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    const QString base = pieces.isEmpty() ? full : pieces.first();

    // Just the whole code and its first piece are tried: "zh_Hans_CN" gives "zh-Hans-CN" and then
    // "zh", with no "zh-Hans" in between.
    QStringList candidates;
    if (!full.isEmpty())
        candidates << full;
    if (!base.isEmpty() && base != full)
        candidates << base;
    return candidates;
}

TranslationCatalogues::TranslationCatalogues(QString folder)
    : m_folder(std::move(folder))
{
}

QString TranslationCatalogues::builtInFolder()
{
    return QStringLiteral(":/VeskRuzav/catalogues");
}

std::shared_ptr<const QTranslator> TranslationCatalogues::open(const QString& name) const
{
    // A name comes from a stored setting: it must stay a plain file name inside the folder.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.')))
        return nullptr;
    const QString path = m_folder + QLatin1Char('/') + name + QStringLiteral(".qm");
    // QTranslator::load tries shortened names when the exact file is missing, so this check keeps
    // a missing name from being answered by another file.
    if (!QFileInfo::exists(path))
        return nullptr;
    auto catalogue = std::make_shared<QTranslator>();
    if (!catalogue->load(path))
        return nullptr;
    return catalogue;
}

std::shared_ptr<const QTranslator> TranslationCatalogues::openForCode(const QString& code, QString* openedName) const
{
    for (const QString& candidate : lprojCandidates(code)) {
        if (auto catalogue = open(candidate)) {
            if (openedName)
                *openedName = candidate;
            return catalogue;
        }
    }
    return nullptr;
}

std::optional<QString> catalogueTranslation(const QTranslator& catalogue, const QString& key, int count)
{
    // The byte array must outlive the call, because translate receives a bare pointer into it.
    const QByteArray utf8 = key.toUtf8();
    QString text = catalogue.translate(nullptr, utf8.constData(), nullptr, count);
    // QTranslator answers an unknown key with an empty string, so a message whose translation is
    // empty counts as missing too.
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

ContextFreeTranslator::ContextFreeTranslator(std::shared_ptr<const QTranslator> catalogue, QObject* parent)
    : QTranslator(parent)
    , m_catalogue(std::move(catalogue))
{
}

QString ContextFreeTranslator::translate(const char* context, const char* sourceText, const char* disambiguation,
                                         int n) const
{
    if (!m_catalogue || !sourceText)
        return {};
    QString text = m_catalogue->translate(context, sourceText, disambiguation, n);
    // Messages stored without a context can be missed when the caller names one. The second try
    // drops context and disambiguation but keeps n, which selects the plural form.
    if (text.isEmpty() && context && *context)
        text = m_catalogue->translate(nullptr, sourceText, nullptr, n);
    return text;
}

bool ContextFreeTranslator::isEmpty() const
{
    return !m_catalogue || m_catalogue->isEmpty();
}

LocalizedBundle::LocalizedBundle(QString name, std::vector<std::shared_ptr<const QTranslator>> catalogues,
                                 QLocale locale)
    : m_name(std::move(name))
    , m_catalogues(std::move(catalogues))
    , m_locale(std::move(locale))
{
}

QString LocalizedBundle::localized(const QString& key, int count) const
{
    QString text = key;
    // Order is priority: the first catalogue with a non-empty text wins, and null entries are
    // skipped.
    for (const auto& catalogue : m_catalogues) {
        if (!catalogue)
            continue;
        if (std::optional<QString> found = catalogueTranslation(*catalogue, key, count)) {
            text = *found;
            break;
        }
    }
    // QTranslator picks the plural form but leaves the placeholder in the text, so the number is
    // filled in here, even when the text is still the key. Without a catalogue, "%n minutes" with
    // 3 gives "3 minutes"; 0 is written as well, while -1 leaves "%n" standing.
    if (count >= 0) {
        const QString written = m_locale.toString(count);
        text.replace(QStringLiteral("%Ln"), written);
        text.replace(QStringLiteral("%n"), written);
    }
    return text;
}

QString appLocalized(const QString& key, const std::optional<QString>& fallback)
{
    if (LanguageManager* manager = LanguageManager::shared())
        return manager->localized(key, fallback);
    return fallback.value_or(key);
}

LocalizedBundle appLocalizedBundle()
{
    if (LanguageManager* manager = LanguageManager::shared())
        return manager->localizedBundle();
    // A default bundle has no catalogues and the C locale, so it returns keys with any count
    // filled in.
    return {};
}
