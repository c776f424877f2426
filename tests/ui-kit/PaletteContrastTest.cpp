#include "ui-kit/Palette.h"

#include "TextContrast.h"

#include <QColor>
#include <QStringList>

#include <gtest/gtest.h>

// Every text colour of the palette against each surface it is drawn on, in both schemes, reads at 4.5 to 1
// at least: a translucent label is laid over its surface, a translucent surface over the window's
// background. Titles on an accent fill also sit on the accent gradient, whose stops are the two fills.
TEST(PaletteContrast, EveryTextColourReadsOnTheSurfacesItIsDrawnOn)
{
    const QStringList surfaces{"appBackground", "cardBackground", "cardTint", "raisedBackground", "noteCardBackground",
                               "selectionFill"};
    const struct {
        const char* text;
        QStringList on;
    } pairs[] = {
        {"primaryLabel", surfaces},
        {"secondaryLabel", surfaces},
        {"accentForeground", {"accentGreen", "accentTeal"}},
    };
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        const char* schemeName = scheme == ColorScheme::dark ? "dark" : "light";
        const QVariantMap colours = Palette::colors(scheme);
        const QColor window = colours.value("appBackground").value<QColor>();
        for (const auto& pair : pairs) {
            for (const QString& surface : pair.on) {
                const QColor background = laidOver(colours.value(surface).value<QColor>(), window);
                const QColor text = laidOver(colours.value(pair.text).value<QColor>(), background);
                EXPECT_GE(contrastRatio(text, background), 4.5)
                    << schemeName << ": " << pair.text << " on " << surface.toStdString();
            }
        }
    }
}
