#pragma once

#include "ui-kit/Localization.h"

#include <QRegularExpression>
#include <QStringList>

// The placeholders of a text, in order: "%@", "%lld" and "%1".."%9".
inline QStringList catalogueCheckPlaceholders(const QString& text)
{
    static const QRegularExpression placeholder(QStringLiteral("%(?:@|lld|[1-9])"));
    QStringList found;
    for (auto m = placeholder.globalMatch(text); m.hasNext();)
        found << m.next().captured();
    return found;
}

// What the built-in English and Arabic catalogues lack for `keys`, one line each, sorted: an English
// entry that is not the key itself, an Arabic entry that is missing or only repeats the key, and an
// Arabic entry whose placeholders differ from the key's. Empty when every key is complete.
template <typename Keys>
QStringList missingEnglishOrArabic(const Keys& keys)
{
    const TranslationCatalogues builtIn;
    const auto english = builtIn.open(QStringLiteral("en"));
    const auto arabic = builtIn.open(QStringLiteral("ar"));
    if (!english || !arabic)
        return {QStringLiteral("the English or the Arabic catalogue is missing")};
    QStringList missing;
    for (const QString& key : keys) {
        if (catalogueTranslation(*english, key) != key)
            missing << QStringLiteral("en: ") + key;
        const std::optional<QString> ar = catalogueTranslation(*arabic, key);
        if (!ar || *ar == key)
            missing << QStringLiteral("ar: ") + key;
        else if (catalogueCheckPlaceholders(*ar) != catalogueCheckPlaceholders(key))
            missing << QStringLiteral("ar placeholders: ") + key + QStringLiteral(" -> ") + *ar;
    }
    missing.sort();
    return missing;
}
