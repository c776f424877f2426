#include "WidgetTexts.h"

#include "prayer-core/PrayerQueries.h"

#include <QHash>
#include <QLocale>

namespace prayerwidget {

namespace {

bool isArabic(const QString& language)
{
    return QLocale(language).language() == QLocale::Arabic;
}

const QHash<QString, QString>& arabic()
{
    static const QHash<QString, QString> texts{
        {QStringLiteral("Open Vesk Redav to set your location"), QStringLiteral("افتح Vesk Redav لتحديد موقعك")},
        {QStringLiteral("Waqt starts in"), QStringLiteral("يبدأ الوقت بعد")},
        {QStringLiteral("Waqt ends in"), QStringLiteral("ينتهي الوقت بعد")},
        {QStringLiteral("Next"), QStringLiteral("التالي")},
        {QStringLiteral("Fajr"), QStringLiteral("الفجر")},
        {QStringLiteral("Duha"), QStringLiteral("الضحى")},
        {QStringLiteral("Dhuhr"), QStringLiteral("الظهر")},
        {QStringLiteral("Jumu'ah"), QStringLiteral("الجمعة")},
        {QStringLiteral("Asr"), QStringLiteral("العصر")},
        {QStringLiteral("Maghrib"), QStringLiteral("المغرب")},
        {QStringLiteral("Isha"), QStringLiteral("العشاء")},
        {QStringLiteral("Prohibited Time"), QStringLiteral("وقت الكراهة")},
        {QStringLiteral("%1 hr, %2 min"), QStringLiteral("%1 س، %2 د")},
        {QStringLiteral("%1 hr"), QStringLiteral("%1 س")},
        {QStringLiteral("%1 min"), QStringLiteral("%1 د")},
        {QStringLiteral("Small"), QStringLiteral("صغير")},
        {QStringLiteral("Medium"), QStringLiteral("متوسط")},
        {QStringLiteral("Quit"), QStringLiteral("إنهاء")},
    };
    return texts;
}

} // namespace

QString localized(const QString& key, const QString& language)
{
    if (isArabic(language))
        return arabic().value(key, key);
    return key;
}

QString waqtTitleKey(Waqt waqt)
{
    switch (waqt) {
    case Waqt::fajr:
        return QStringLiteral("Fajr");
    case Waqt::duha:
        return QStringLiteral("Duha");
    case Waqt::dhuhr:
        return QStringLiteral("Dhuhr");
    case Waqt::jumma:
        return QStringLiteral("Jumu'ah");
    case Waqt::asr:
        return QStringLiteral("Asr");
    case Waqt::maghrib:
        return QStringLiteral("Maghrib");
    case Waqt::isha:
        return QStringLiteral("Isha");
    case Waqt::sunrise:
    case Waqt::zawal:
        break;
    }
    return QStringLiteral("Prohibited Time");
}

QString waqtSymbol(std::optional<Waqt> waqt)
{
    return waqt ? prayer::waqtSymbol(*waqt) : QStringLiteral("clock.fill");
}

QString relativeCountdown(qint64 secondsLeft, const QString& language)
{
    QLocale locale(language);
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    const qint64 minutes = (std::max<qint64>(secondsLeft, 0) + 59) / 60;
    const qint64 hours = minutes / 60;
    const qint64 rest = minutes % 60;
    if (hours > 0 && rest > 0)
        return localized(QStringLiteral("%1 hr, %2 min"), language).arg(locale.toString(hours), locale.toString(rest));
    if (hours > 0)
        return localized(QStringLiteral("%1 hr"), language).arg(locale.toString(hours));
    return localized(QStringLiteral("%1 min"), language).arg(locale.toString(rest));
}

bool isRightToLeft(const QString& language)
{
    return QLocale(language).textDirection() == Qt::RightToLeft;
}

} // namespace prayerwidget
