/*
 * Turns numbers and durations into display text in two steps: the digits come from a QLocale, the
 * unit wording from the translated catalogue. The overloads without a locale fetch displayLocale()
 * on each call, so they follow the current language selection. Durations are built from unit()
 * texts, which in turn get their digits from whole().
 */
#include "ui-kit/DisplayFormat.h"

#include "ui-kit/LanguageManager.h"
#include "ui-kit/Localization.h"

#include <QStringList>

#include <algorithm>

namespace DisplayFormat {

namespace {

QString unitKey(Unit unit)
{
    switch (unit) {
    case Unit::days:
        return QStringLiteral("%lldd");
    case Unit::hours:
        return QStringLiteral("%lldh");
    case Unit::minutes:
        return QStringLiteral("%lldm");
    case Unit::seconds:
        return QStringLiteral("%llds");
    }
    return QStringLiteral("%lld");
}

// Whole numbers as the screens have always written them: no group separators ("1234").
QString whole(qint64 value, QLocale locale)
{
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale.toString(value);
}

} // namespace

QLocale displayLocale(const QString& languageCode, const QLocale& system)
{
    const QLocale selected(languageCode);
    // The script is compared too, because one language can be written in several: a Traditional
    // Chinese desktop does not stand in for a selected "zh-Hans", whereas a British desktop does
    // for "en".
    if (system.language() == selected.language() && system.script() == selected.script())
        return system;
    return selected;
}

QLocale displayLocale()
{
    if (LanguageManager* language = LanguageManager::shared())
        return displayLocale(language->languageCode(), QLocale::system());
    // Without a shared manager the default locale answers.
    return QLocale();
}

QString count(qint64 value, const QLocale& locale)
{
    return whole(value, locale);
}

QString count(qint64 value)
{
    return count(value, displayLocale());
}

QString percent(qint64 value, const QLocale& locale)
{
    return whole(value, locale) + locale.percent();
}

QString percent(qint64 value)
{
    return percent(value, displayLocale());
}

QString withLocaleDigits(QString text, const QLocale& locale)
{
    // The zero digit tells whether the locale uses ASCII digits, in which case the text needs no
    // rewriting.
    const QString zero = locale.zeroDigit();
    if (zero == QLatin1String("0"))
        return text;
    QString written;
    written.reserve(text.size());
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            written += whole(c.unicode() - '0', locale);
        else
            written += c;
    }
    return written;
}

QString withLocaleDigits(const QString& text)
{
    return withLocaleDigits(text, displayLocale());
}

QString unit(Unit unit, qint64 value, const QLocale& locale)
{
    // The parameter hides the function's name here, hence the qualified call.
    return DisplayFormat::unit(unit, whole(value, locale));
}

QString unit(Unit unit, const QString& amount)
{
    QString text = appLocalized(unitKey(unit));
    // The amount enters only through this replacement, so each translated unit text has to keep
    // its "%lld".
    return text.replace(QLatin1String("%lld"), amount);
}

QString joined(std::initializer_list<Part> parts, const QLocale& locale)
{
    QStringList texts;
    for (const Part& part : parts)
        texts << unit(part.unit, part.value, locale);
    return texts.join(QLatin1Char(' '));
}

QString duration(qint64 minutes, const QLocale& locale)
{
    // Negative input counts as zero. 90 gives 1 and 30, hence "1h 30m"; 120 leaves no rest, hence
    // "2h".
    const qint64 total = std::max<qint64>(0, minutes);
    const qint64 hours = total / 60;
    const qint64 rest = total % 60;
    QStringList parts;
    if (hours > 0)
        parts << unit(Unit::hours, hours, locale);
    // The second condition keeps the result from being empty: 0 minutes has no hours and no rest,
    // yet yields "0m".
    if (rest > 0 || hours == 0)
        parts << unit(Unit::minutes, rest, locale);
    return parts.join(QLatin1Char(' '));
}

QString duration(qint64 minutes)
{
    return duration(minutes, displayLocale());
}

} // namespace DisplayFormat
