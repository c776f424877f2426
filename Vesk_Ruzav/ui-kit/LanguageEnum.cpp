/*
 * Maps language identifiers of varying form onto a fixed table of languages and reads each
 * language's code, flag and name from that table. The enum value doubles as the row index. Outside
 * text passes through fromIdentifier(), which tries the whole identifier, then its primary
 * language, then settles on English. The system default goes through the same mapping.
 */
#include "ui-kit/LanguageEnum.h"

#include <QLocale>

namespace {

struct Entry {
    const char* code;
    const char* flagCode;
    const char* nativeName; // UTF-8
};

// In the order of LanguageEnum::Value.
constexpr Entry catalogue[] = {
    {"en", "gb", "English"},
    {"bn", "bd", "বাংলা"},
    {"ar", "sa", "العربية"},
    {"tr", "tr", "Türkçe"},
    {"ms", "my", "Melayu"},
    {"id", "id", "Indonesia"},
    {"de", "de", "Deutsch"},
    {"fr", "fr", "Français"},
    {"zh-Hans", "cn", "中文"},
    {"es", "es", "Español"},
    {"ru", "ru", "Русский"},
    {"ja", "jp", "日本語"},
};
// Guards the number of rows but not their order. A new language needs an enumerator and a row at
// the same position, an entry in allCases() and the new count wherever 12 is written.
static_assert(std::size(catalogue) == 12);

// Ignores case, unlike fromRawValue(), so "ZH-hans" finds "zh-Hans".
std::optional<LanguageEnum> matchCode(const QString& text)
{
    for (LanguageEnum language : LanguageEnum::allCases()) {
        if (text.compare(QLatin1String(catalogue[language.value()].code), Qt::CaseInsensitive) == 0)
            return language;
    }
    return std::nullopt;
}

// The primary language subtag as the locale parser reads it; nothing when it recognises no language.
std::optional<QString> parsedLanguageCode(const QString& identifier)
{
    const QLocale::Language language = QLocale(identifier).language();
    // QLocale answers text it cannot interpret with the C locale, which here means that no
    // language was recognised.
    if (language == QLocale::C || language == QLocale::AnyLanguage)
        return std::nullopt;
    const QString code = QLocale::languageToCode(language);
    if (code.isEmpty())
        return std::nullopt;
    return code;
}

} // namespace

const std::array<LanguageEnum, 12>& LanguageEnum::allCases()
{
    static constexpr std::array<LanguageEnum, 12> all{english, bengali, arabic, turkish, malay,   indonesian,
                                                      german,  french,  chinese, spanish, russian, japanese};
    return all;
}

QString LanguageEnum::code() const
{
    return QString::fromLatin1(catalogue[m_value].code);
}

QString LanguageEnum::flagCode() const
{
    return QString::fromLatin1(catalogue[m_value].flagCode);
}

QString LanguageEnum::nativeName() const
{
    // These names hold characters outside Latin-1, so they need UTF-8 decoding, unlike the ASCII
    // codes.
    return QString::fromUtf8(catalogue[m_value].nativeName);
}

Qt::LayoutDirection LanguageEnum::layoutDirection() const
{
    return code().startsWith(QLatin1String("ar")) ? Qt::RightToLeft : Qt::LeftToRight;
}

std::optional<LanguageEnum> LanguageEnum::fromRawValue(const QString& raw)
{
    for (LanguageEnum language : allCases()) {
        if (raw == QLatin1String(catalogue[language.value()].code))
            return language;
    }
    return std::nullopt;
}

LanguageEnum LanguageEnum::fromIdentifier(const std::optional<QString>& identifier)
{
    if (!identifier || identifier->isEmpty())
        return english;
    QString normalised = *identifier;
    // Locale names such as "zh_Hans" use an underscore where the catalogue codes use a hyphen.
    normalised.replace(QLatin1Char('_'), QLatin1Char('-'));

    // The whole text goes first because "zh-Hans" is itself a code and would be lost once cut to
    // "zh".
    if (const std::optional<LanguageEnum> whole = matchCode(normalised))
        return *whole;

    QString base;
    // "fr-CA" is parsed to "fr", which the next match finds. Text the parser rejects is cut at its
    // first hyphen instead; if only hyphens were given, no piece remains and English is returned.
    if (const std::optional<QString> parsed = parsedLanguageCode(normalised)) {
        base = *parsed;
    } else {
        const QStringList pieces = normalised.split(QLatin1Char('-'), Qt::SkipEmptyParts);
        if (pieces.isEmpty())
            return english;
        base = pieces.first();
    }

    if (const std::optional<LanguageEnum> byBase = matchCode(base))
        return *byBase;
    // The catalogue has no plain "zh", so "zh-TW" reaches this line as "zh" and becomes Chinese.
    // "pt-BR" becomes "pt", matches nothing and ends as English.
    if (base == QLatin1String("zh"))
        return chinese;
    return english;
}

QString LanguageEnum::systemDefaultCode()
{
    const QLocale system = QLocale::system();
    return systemDefaultCode(system.uiLanguages(), system.name());
}

QString LanguageEnum::systemDefaultCode(const QStringList& preferredLanguages, const QString& currentLocaleIdentifier)
{
    // Only the first preference counts: with "pt-BR" before "fr" the result is "en", not "fr".
    const QString first = preferredLanguages.isEmpty() ? currentLocaleIdentifier : preferredLanguages.first();
    return fromIdentifier(first).code();
}
