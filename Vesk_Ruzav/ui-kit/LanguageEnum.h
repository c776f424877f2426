#pragma once

#include <QHashFunctions>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The closed catalogue of the twelve interface languages. A language is stored and sent only as its
// code; every language text read from a setting or from outside becomes one of the twelve through
// fromIdentifier, which never fails.
class LanguageEnum {
public:
    enum Value { english, bengali, arabic, turkish, malay, indonesian, german, french, chinese, spanish, russian, japanese };

    constexpr LanguageEnum(Value value)
        : m_value(value)
    {
    }

    constexpr Value value() const { return m_value; }

    // The twelve languages in catalogue order.
    static const std::array<LanguageEnum, 12>& allCases();

    // The code, e.g. "en" or "zh-Hans"; also the language's identity.
    QString code() const;
    // The two-letter lower-case country code of the flag image "flag_<flagCode>".
    QString flagCode() const;
    // The language's name in its own script; a localisation key, displayed through the text lookup.
    QString nativeName() const;
    // Arabic is laid out right to left, every other language left to right.
    Qt::LayoutDirection layoutDirection() const;

    // Exactly one of the twelve codes (case-sensitive); nothing for any other text.
    static std::optional<LanguageEnum> fromRawValue(const QString& raw);
    // Any language or locale identifier, mapped to the nearest catalogue language; English when nothing
    // fits, also for an absent or empty identifier.
    static LanguageEnum fromIdentifier(const std::optional<QString>& identifier);
    // The code the system's language preference maps to: the first of QLocale::system().uiLanguages(),
    // else the system locale's name.
    static QString systemDefaultCode();
    // The same from the given preferred languages (first entry wins), else from `currentLocaleIdentifier`.
    static QString systemDefaultCode(const QStringList& preferredLanguages, const QString& currentLocaleIdentifier);

    friend constexpr bool operator==(LanguageEnum a, LanguageEnum b) { return a.m_value == b.m_value; }

private:
    Value m_value;
};

// Hashing feeds the language's code.
inline size_t qHash(LanguageEnum language, size_t seed = 0) noexcept
{
    return qHash(language.code(), seed);
}
