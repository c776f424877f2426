/*
 * Defines each colour as a light and dark pair held in a function-local static, so references and
 * pointers to it stay valid until static destruction. The named list points at those same objects,
 * and the map for QML is resolved from the list for one scheme. A new colour therefore needs both
 * its own function and an entry in the list to reach QML.
 */
#include "ui-kit/Palette.h"

namespace {

// The first three numbers are the light colour and the last three the dark one, each from 0 to 255
// and fully opaque.
AppearanceColor rgb(int lr, int lg, int lb, int dr, int dg, int db)
{
    return {QColor(lr, lg, lb), QColor(dr, dg, db)};
}

} // namespace

namespace Palette {

const AppearanceColor& appBackground()
{
    static const AppearanceColor color = rgb(246, 246, 247, 20, 20, 21);
    return color;
}

const AppearanceColor& cardBackground()
{
    static const AppearanceColor color = rgb(255, 255, 255, 27, 28, 29);
    return color;
}

const AppearanceColor& cardTint()
{
    // Half-transparent white lets the backdrop show in the light scheme, while the dark value is
    // opaque and equals the dark cardBackground.
    static const AppearanceColor color{QColor::fromRgbF(1, 1, 1, 0.5), QColor(27, 28, 29)};
    return color;
}

const AppearanceColor& raisedBackground()
{
    static const AppearanceColor color = rgb(255, 255, 255, 10, 10, 11);
    return color;
}

const AppearanceColor& selectionFill()
{
    static const AppearanceColor color = rgb(219, 221, 226, 70, 70, 70);
    return color;
}

const AppearanceColor& noteCardBackground()
{
    static const AppearanceColor color = rgb(241, 242, 246, 25, 26, 32);
    return color;
}

const AppearanceColor& accentGreen()
{
    static const AppearanceColor color = rgb(34, 197, 94, 168, 255, 120);
    return color;
}

const AppearanceColor& accentTeal()
{
    static const AppearanceColor color = rgb(2, 132, 156, 45, 226, 230);
    return color;
}

const AppearanceColor& accentForeground()
{
    static const AppearanceColor color = rgb(0, 0, 0, 20, 20, 21);
    return color;
}

const AppearanceColor& primaryLabel()
{
    // The labels get their grey from alpha, so they adapt to the surface below: black at 0.85 over
    // white comes out near 38 of 255, and at 0.6 near 102.
    static const AppearanceColor color{QColor::fromRgbF(0, 0, 0, 0.85), QColor::fromRgbF(1, 1, 1, 0.85)};
    return color;
}

const AppearanceColor& secondaryLabel()
{
    static const AppearanceColor color{QColor::fromRgbF(0, 0, 0, 0.6), QColor::fromRgbF(1, 1, 1, 0.6)};
    return color;
}

const AppearanceColor& ultraThinMaterial()
{
    static const AppearanceColor color{QColor::fromRgbF(1, 1, 1, 0.45), QColor::fromRgbF(0.16, 0.16, 0.17, 0.45)};
    return color;
}

const QList<std::pair<QString, const AppearanceColor*>>& entries()
{
    // Building the list calls every colour function, so the first use also creates any colour not
    // yet made. The names become the keys of the map in colors, so renaming one changes what QML
    // must look up.
    static const QList<std::pair<QString, const AppearanceColor*>> all{
        {QStringLiteral("appBackground"), &appBackground()},
        {QStringLiteral("cardBackground"), &cardBackground()},
        {QStringLiteral("cardTint"), &cardTint()},
        {QStringLiteral("raisedBackground"), &raisedBackground()},
        {QStringLiteral("selectionFill"), &selectionFill()},
        {QStringLiteral("noteCardBackground"), &noteCardBackground()},
        {QStringLiteral("accentGreen"), &accentGreen()},
        {QStringLiteral("accentTeal"), &accentTeal()},
        {QStringLiteral("accentForeground"), &accentForeground()},
        {QStringLiteral("primaryLabel"), &primaryLabel()},
        {QStringLiteral("secondaryLabel"), &secondaryLabel()},
        {QStringLiteral("ultraThinMaterial"), &ultraThinMaterial()},
    };
    return all;
}

QVariantMap colors(ColorScheme scheme)
{
    // QVariantMap sorts by key, so the order of entries() is lost here. The values are plain
    // copies for the given scheme; a scheme change needs a new map.
    QVariantMap map;
    for (const auto& [name, color] : entries())
        map.insert(name, color->resolved(scheme));
    return map;
}

} // namespace Palette
