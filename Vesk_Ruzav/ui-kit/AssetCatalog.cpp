/*
 * Answers lookups of colours and pictures from two constant tables whose rows are reached through
 * the integer value of an enum. The static methods take enum values, while colors() and hasImage()
 * serve QML, which works with the names in the same tables. There is no mutable state, so the
 * results depend on the arguments alone.
 */
#include "ui-kit/AssetCatalog.h"

namespace {

struct ColorRow {
    AssetCatalog::Color color;
    const char* name;
    QRgb light;
    QRgb dark;
};

// Rows must keep the order of AssetCatalog::Color, since lookups index by its value: appRed is 2
// and reads the third row. A row out of place would compile and return another colour.
constexpr ColorRow colorRows[] = {
    {AssetCatalog::Color::appGreen, "appGreen", qRgba(34, 197, 94, 255), qRgba(168, 255, 120, 255)},
    {AssetCatalog::Color::appLabelSecondary, "appLabelSecondary", qRgba(60, 60, 67, 153), qRgba(235, 235, 245, 153)},
    {AssetCatalog::Color::appRed, "appRed", qRgba(220, 38, 38, 255), qRgba(248, 113, 113, 255)},
    {AssetCatalog::Color::greenGradientStart, "greenGradientStart", qRgba(34, 197, 94, 255), qRgba(168, 255, 120, 255)},
    {AssetCatalog::Color::greenGradientEnd, "greenGradientEnd", qRgba(2, 132, 156, 255), qRgba(45, 226, 230, 255)},
};

// Same rule for AssetCatalog::Image: youtube is 4 and reads the fifth name.
constexpr const char* imageNames[] = {"facebook", "instagram", "telegram", "whatsapp",
                                      "youtube",  "dummyProfile", "xLogo", "appLogo"};

} // namespace

AssetCatalog::AssetCatalog(QObject* parent)
    : QObject(parent)
{
}

QColor AssetCatalog::color(Color color, bool dark)
{
    const ColorRow& row = colorRows[static_cast<int>(color)];
    return QColor::fromRgba(dark ? row.dark : row.light);
}

const QList<AssetCatalog::Image>& AssetCatalog::images()
{
    static const QList<Image> all = {Image::facebook, Image::instagram, Image::telegram, Image::whatsapp,
                                     Image::youtube, Image::dummyProfile, Image::xLogo, Image::appLogo};
    return all;
}

QString AssetCatalog::name(Color color)
{
    return QString::fromLatin1(colorRows[static_cast<int>(color)].name);
}

QString AssetCatalog::name(Image image)
{
    return QString::fromLatin1(imageNames[static_cast<int>(image)]);
}

QVariantMap AssetCatalog::colors(bool dark) const
{
    QVariantMap map;
    for (const ColorRow& row : colorRows)
        map.insert(QString::fromLatin1(row.name), color(row.color, dark));
    return map;
}

bool AssetCatalog::hasImage(const QString& imageName) const
{
    // The comparison is exact and case-sensitive, so "xlogo" does not match "xLogo".
    for (const char* known : imageNames) {
        if (imageName == QLatin1String(known))
            return true;
    }
    return false;
}
