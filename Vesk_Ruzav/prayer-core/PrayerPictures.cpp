#include "prayer-core/PrayerPictures.h"

#include <QVariantList>

namespace prayer {

namespace {

const QString prefix = QStringLiteral("prayerBg");

// A few stars in the upper part of the frame, always in the same places for the same seed.
QList<PictureStar> stars(int count, quint32 seed, double band)
{
    QList<PictureStar> placed;
    quint32 state = seed;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return double(state >> 8) / double(1u << 24);
    };
    for (int i = 0; i < count; ++i) {
        PictureStar star;
        star.x = next() * pictureWidth;
        star.y = next() * pictureHeight * band;
        star.radius = 0.7 + next() * 1.1;
        star.opacity = 0.35 + next() * 0.65;
        placed.append(star);
    }
    return placed;
}

PictureDescription sky(const char* top, const char* upper, const char* lower, const char* horizon)
{
    PictureDescription p;
    p.sky = {QColor(QLatin1String(top)), QColor(QLatin1String(upper)), QColor(QLatin1String(lower)),
             QColor(QLatin1String(horizon))};
    return p;
}

void light(PictureDescription& p, double x, double y, double radius, const char* colour)
{
    p.glowX = x;
    p.glowY = y;
    p.glowRadius = radius;
    p.glow = QColor(QLatin1String(colour));
}

void body(PictureDescription& p, bool moon, double x, double y, double radius, const char* colour)
{
    p.moon = moon;
    p.bodyX = x;
    p.bodyY = y;
    p.bodyRadius = radius;
    p.body = QColor(QLatin1String(colour));
}

void land(PictureDescription& p, const char* colour, double height)
{
    p.land = QColor(QLatin1String(colour));
    p.landHeight = height;
}

struct NamedPicture {
    QString name;
    PictureDescription picture;
};

QList<NamedPicture> makePictures()
{
    QList<NamedPicture> pictures;

    // Dawn: the night's last stars over a pink and amber horizon, the sun still below it.
    PictureDescription fajr = sky("#141E3C", "#33406E", "#B06F86", "#F4B183");
    light(fajr, 300, 280, 240, "#FFC98A");
    fajr.stars = stars(14, 11, 0.4);
    land(fajr, "#1A1B2E", 42);
    pictures.append({prefix + QStringLiteral("-fajr"), fajr});

    // Morning: a low sun in a clearing sky.
    PictureDescription duha = sky("#2F6DB5", "#6FA8DC", "#B9D7EE", "#F7E1B5");
    light(duha, 390, 215, 200, "#FFF2C4");
    body(duha, false, 390, 215, 24, "#FFF8E0");
    land(duha, "#2E4A3F", 36);
    pictures.append({prefix + QStringLiteral("-duha"), duha});

    // Noon: the sun high in a deep blue sky.
    PictureDescription dhuhr = sky("#1560C9", "#3F8FE6", "#7DB8F2", "#BFE0FA");
    light(dhuhr, 300, 60, 210, "#FFFFFF");
    body(dhuhr, false, 300, 60, 28, "#FFFDF2");
    land(dhuhr, "#3E6B4E", 28);
    pictures.append({prefix + QStringLiteral("-dhuhr"), dhuhr});

    // Afternoon: the sun lower in the west, the light turning golden.
    PictureDescription asr = sky("#2F6BB3", "#6F9FD2", "#C9CBB6", "#F0C987");
    light(asr, 425, 150, 200, "#FFE3A0");
    body(asr, false, 425, 150, 26, "#FFEFBF");
    land(asr, "#4A5A3A", 36);
    pictures.append({prefix + QStringLiteral("-asr"), asr});

    // Sunset: the sun on the horizon under a purple and orange sky.
    PictureDescription maghrib = sky("#2A2A5A", "#8E4A78", "#E07850", "#FFB45E");
    light(maghrib, 300, 262, 260, "#FF9E4A");
    body(maghrib, false, 300, 262, 34, "#FFB868");
    maghrib.stars = stars(5, 23, 0.2);
    land(maghrib, "#2B1F2E", 40);
    pictures.append({prefix + QStringLiteral("-maghrib"), maghrib});

    // Night: a crescent moon and stars.
    PictureDescription isha = sky("#04060E", "#0B1530", "#152650", "#24386A");
    light(isha, 430, 70, 110, "#8FA8FF");
    body(isha, true, 430, 70, 20, "#F4F1DC");
    isha.stars = stars(45, 37, 0.75);
    land(isha, "#070A14", 36);
    pictures.append({prefix + QStringLiteral("-isha"), isha});

    // The small widget's own dawn and night, with the light and the moon in the middle of its square.
    PictureDescription smallFajr = fajr;
    light(smallFajr, 300, 270, 200, "#FFC98A");
    smallFajr.stars = stars(8, 41, 0.4);
    land(smallFajr, "#1A1B2E", 54);
    pictures.append({prefix + QStringLiteral("Small-fajr"), smallFajr});

    PictureDescription smallIsha = isha;
    light(smallIsha, 300, 105, 120, "#8FA8FF");
    body(smallIsha, true, 300, 105, 28, "#F4F1DC");
    smallIsha.stars = stars(30, 53, 0.75);
    pictures.append({prefix + QStringLiteral("Small-isha"), smallIsha});

    return pictures;
}

const QList<NamedPicture>& allPictures()
{
    static const QList<NamedPicture> pictures = makePictures();
    return pictures;
}

} // namespace

QString backgroundKey(std::optional<Waqt> waqt)
{
    if (!waqt)
        return QStringLiteral("duha");
    switch (*waqt) {
    case Waqt::fajr:
        return QStringLiteral("fajr");
    case Waqt::sunrise:
    case Waqt::duha:
        return QStringLiteral("duha");
    case Waqt::zawal:
    case Waqt::dhuhr:
    case Waqt::jumma:
        return QStringLiteral("dhuhr");
    case Waqt::asr:
        return QStringLiteral("asr");
    case Waqt::maghrib:
        return QStringLiteral("maghrib");
    case Waqt::isha:
        return QStringLiteral("isha");
    }
    return QStringLiteral("duha");
}

QStringList backgroundPictureNames()
{
    QStringList names;
    for (const NamedPicture& picture : allPictures())
        names.append(picture.name);
    return names;
}

QString backgroundName(std::optional<Waqt> waqt, const QString& set)
{
    const QString key = backgroundKey(waqt);
    const QString ofSet = prefix + set + QLatin1Char('-') + key;
    if (pictureDescription(ofSet))
        return ofSet;
    return prefix + QLatin1Char('-') + key;
}

std::optional<PictureDescription> pictureDescription(const QString& name)
{
    for (const NamedPicture& picture : allPictures()) {
        if (picture.name == name)
            return picture.picture;
    }
    return std::nullopt;
}

} // namespace prayer

PrayerPictures* PrayerPictures::create(QQmlEngine*, QJSEngine*)
{
    return new PrayerPictures;
}

QString PrayerPictures::backgroundName(const QString& waqtName, const QString& set)
{
    return prayer::backgroundName(prayer::waqtFromName(waqtName), set);
}

QVariantMap PrayerPictures::picture(const QString& name)
{
    const prayer::PictureDescription p = prayer::pictureDescription(name).value_or(
        *prayer::pictureDescription(prayer::backgroundName(std::nullopt, QString())));
    QVariantList sky;
    for (const QColor& colour : p.sky)
        sky.append(colour.name());
    QVariantList stars;
    for (const prayer::PictureStar& star : p.stars)
        stars.append(QVariantMap{{QStringLiteral("x"), star.x},
                                 {QStringLiteral("y"), star.y},
                                 {QStringLiteral("radius"), star.radius},
                                 {QStringLiteral("opacity"), star.opacity}});
    return {
        {QStringLiteral("width"), prayer::pictureWidth},
        {QStringLiteral("height"), prayer::pictureHeight},
        {QStringLiteral("sky"), sky},
        {QStringLiteral("glowX"), p.glowX},
        {QStringLiteral("glowY"), p.glowY},
        {QStringLiteral("glowRadius"), p.glowRadius},
        {QStringLiteral("glow"), p.glow.name()},
        {QStringLiteral("moon"), p.moon},
        {QStringLiteral("bodyX"), p.bodyX},
        {QStringLiteral("bodyY"), p.bodyY},
        {QStringLiteral("bodyRadius"), p.bodyRadius},
        {QStringLiteral("body"), p.body.isValid() ? p.body.name() : QStringLiteral("#00000000")},
        {QStringLiteral("stars"), stars},
        {QStringLiteral("land"), p.land.name()},
        {QStringLiteral("landHeight"), p.landHeight},
    };
}
