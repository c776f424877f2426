#pragma once

#include "prayer-core/PrayerRecords.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <optional>

class QJSEngine;
class QQmlEngine;

// The background pictures of the prayer windows. Each picture is the project's own, drawn by
// PrayerBackground (QML) from the description below: a sky in a 600 by 300 frame, a glow, the sun or the
// moon, stars, and the land's outline.
namespace prayer {

// The size of the frame every picture is described in.
inline constexpr int pictureWidth = 600;
inline constexpr int pictureHeight = 300;

// The picture key of a waqt: "fajr"; "duha" for sunrise, duha and no waqt; "dhuhr" for zawal, dhuhr and
// jumma; "asr"; "maghrib"; "isha".
QString backgroundKey(std::optional<Waqt> waqt);

// The names of every picture there is: "prayerBg-<key>" for the six keys, and the pictures a set adds,
// "prayerBg<set>-<key>" ("Small" provides its own fajr and isha only).
QStringList backgroundPictureNames();

// "prayerBg<set>-<key>" when there is a picture of that name, else "prayerBg-<key>".
QString backgroundName(std::optional<Waqt> waqt, const QString& set);

struct PictureStar {
    double x = 0;
    double y = 0;
    double radius = 1;
    double opacity = 1;
};

struct PictureDescription {
    // The sky from top to bottom: four colours at 0, 0.45, 0.75 and 1.
    std::array<QColor, 4> sky;
    // A soft light around (glowX, glowY), clear at glowRadius.
    double glowX = 0;
    double glowY = 0;
    double glowRadius = 0;
    QColor glow;
    // The sun, or the moon as a crescent lit from the left, at (bodyX, bodyY); no body when its radius is 0.
    bool moon = false;
    double bodyX = 0;
    double bodyY = 0;
    double bodyRadius = 0;
    QColor body;
    QList<PictureStar> stars;
    // The land's outline along the bottom: its colour and its height in the frame.
    QColor land;
    double landHeight = 0;
};

// The picture of that name; nothing for a name that is not among backgroundPictureNames().
std::optional<PictureDescription> pictureDescription(const QString& name);

} // namespace prayer

// The pictures for QML: PrayerPictures.backgroundName(waqtName, set) and PrayerPictures.picture(name).
class PrayerPictures : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static PrayerPictures* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    // A waqt's case name, or any other text (the empty one included) for no waqt.
    Q_INVOKABLE static QString backgroundName(const QString& waqtName, const QString& set);
    // The description of the named picture as plain values (the frame's width and height, colours as
    // "#rrggbb" texts, stars as a list of {x, y, radius, opacity}); the common duha picture for an unknown
    // name.
    Q_INVOKABLE static QVariantMap picture(const QString& name);
};
