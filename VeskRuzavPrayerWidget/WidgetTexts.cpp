#include "WidgetTexts.h"

#include "prayer-core/PrayerQueries.h"

#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QMutex>
#include <QTranslator>

#include <memory>

namespace prayerwidget {

namespace {

// The catalogue "<name>.qm" of `folder`, opened once; nothing when there is none. Any thread.
std::shared_ptr<const QTranslator> openCatalogue(const QString& folder, const QString& name)
{
    static QMutex mutex;
    static QHash<QString, std::shared_ptr<const QTranslator>> opened;
    // A name comes from the settings document: it must stay a plain file name inside the folder.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.')))
        return nullptr;
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".qm");
    QMutexLocker lock(&mutex);
    const auto it = opened.constFind(path);
    if (it != opened.constEnd())
        return *it;
    auto catalogue = std::make_shared<QTranslator>();
    std::shared_ptr<const QTranslator> result;
    if (QFileInfo::exists(path) && catalogue->load(path))
        result = std::move(catalogue);
    opened.insert(path, result);
    return result;
}

// The catalogue names a language is looked up under, most specific first: "zh-Hans" then "zh", "ar_SA"
// then "ar", then English.
QStringList catalogueNames(const QString& language)
{
    QString code = language;
    code.replace(QLatin1Char('_'), QLatin1Char('-'));
    QStringList names;
    if (!code.isEmpty())
        names << code;
    const qsizetype dash = code.indexOf(QLatin1Char('-'));
    if (dash > 0)
        names << code.left(dash);
    names << QStringLiteral("en");
    return names;
}

} // namespace

QString builtInCatalogueFolder()
{
    return QStringLiteral(":/VeskRuzavPrayerWidget/catalogues");
}

QString localized(const QString& key, const QString& language, const QString& folder)
{
    const QByteArray id = key.toUtf8();
    for (const QString& name : catalogueNames(language)) {
        if (const std::shared_ptr<const QTranslator> catalogue = openCatalogue(folder, name)) {
            const QString text = catalogue->translate(nullptr, id.constData());
            if (!text.isEmpty())
                return text;
        }
    }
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
