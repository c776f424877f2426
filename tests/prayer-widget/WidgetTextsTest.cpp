#include "WidgetTexts.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

// Every key the widget shows.
const QStringList widgetTextKeys{
    "Open Vesk Redav to set your location", "Waqt starts in", "Waqt ends in", "Next", "Fajr", "Duha", "Dhuhr",
    "Jumu'ah", "Asr", "Maghrib", "Isha", "Prohibited Time", "%1 hr, %2 min", "%1 hr", "%1 min", "Small", "Medium",
    "Quit"};

// The texts of one catalogue source (a .ts file): id -> translation, the empty ones left out.
QHash<QString, QString> readCatalogueSource(const QString& path)
{
    QHash<QString, QString> texts;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return texts;
    QXmlStreamReader xml(&file);
    QString id;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("message"))
            id = xml.attributes().value(QLatin1String("id")).toString();
        else if (xml.name() == QLatin1String("translation") && !id.isEmpty()) {
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            if (!text.isEmpty())
                texts.insert(id, text);
        }
    }
    return texts;
}

} // namespace

// The widget says what the application says, in each of the application's languages: the language's own
// text where its catalogue has one, else the English one.
TEST(WidgetTexts, EachTextIsTheApplicationCataloguesInEveryLanguage)
{
    const QDir sources(QStringLiteral(VESK_SOURCE_DIR "/Vesk_Ruzav/ui-kit/translations"));
    const QHash<QString, QString> english = readCatalogueSource(sources.filePath(QStringLiteral("en.ts")));
    for (const QString& key : widgetTextKeys)
        EXPECT_TRUE(english.contains(key)) << "the application's catalogue holds " << key.toStdString();
    const QStringList files = sources.entryList({QStringLiteral("*.ts")}, QDir::Files);
    EXPECT_EQ(files.size(), 12);
    for (const QString& file : files) {
        const QString code = QFileInfo(file).completeBaseName();
        const QHash<QString, QString> texts = readCatalogueSource(sources.filePath(file));
        for (const QString& key : widgetTextKeys)
            EXPECT_EQ(prayerwidget::localized(key, code), texts.value(key, english.value(key, key)))
                << code.toStdString() << ": " << key.toStdString();
    }
    // A region's identifier reads its language's catalogue.
    EXPECT_EQ(prayerwidget::localized(QStringLiteral("Next"), QStringLiteral("ar_SA")), QStringLiteral("التالي"));
}

TEST(WidgetTexts, ALanguageSpeaksWhatItsCatalogueHolds)
{
    const QString folder = QStringLiteral(":/test-widget-catalogues");
    EXPECT_EQ(prayerwidget::localized(QStringLiteral("Next"), QStringLiteral("fr"), folder), "Suivante");
    EXPECT_EQ(prayerwidget::localized(QStringLiteral("Next"), QStringLiteral("fr_CA"), folder), "Suivante");
    EXPECT_EQ(prayerwidget::localized(QStringLiteral("%1 hr, %2 min"), QStringLiteral("fr-FR"), folder), "%1 h %2 min");
    // Neither French nor English has it there: the key itself.
    EXPECT_EQ(prayerwidget::localized(QStringLiteral("Quit"), QStringLiteral("fr"), folder), "Quit");
    EXPECT_EQ(prayerwidget::localized(QStringLiteral("Next"), QStringLiteral("../fr"), folder), "Next");
}
