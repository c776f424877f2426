#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <utility>

enum class ColorScheme { light, dark };

// A colour with one value for the light and one for the dark scheme; whoever draws it asks for the
// scheme it draws in, so the same colour shows its dark value in a dark window and its light value in a
// light one at the same time.
struct AppearanceColor {
    QColor light;
    QColor dark;

    QColor resolved(ColorScheme scheme) const { return scheme == ColorScheme::dark ? dark : light; }
};

// The application's own colours, defined here rather than among the image assets. Each is made once, on
// first use (thread-safe), and never changes.
namespace Palette {

// Pages, sheets and the main window (also behind the title bar).
const AppearanceColor& appBackground();
// The fill and dark tint of the glass card, and plain cards.
const AppearanceColor& cardBackground();
// The colour screens give to tinted glass cards: translucent white in the light scheme.
const AppearanceColor& cardTint();
// The cards of the first-run device-role choice.
const AppearanceColor& raisedBackground();
// The fill of the selected sidebar tab.
const AppearanceColor& selectionFill();
// The managed-device note in the sidebar.
const AppearanceColor& noteCardBackground();
// Accent fills and texts; the first stop of the accent gradient.
const AppearanceColor& accentGreen();
// The last stop of the accent gradient.
const AppearanceColor& accentTeal();
// Titles and symbols drawn on an accent fill or the accent gradient: black in the light scheme and
// near-black in the dark one. White would read at only 2.3 to 1 on the light green and 4.4 to 1 on the
// light teal, and at 1.2 to 1 and 1.6 to 1 on the pale dark accents; these read at 4.7 to 1 at least.
const AppearanceColor& accentForeground();

// The desktop's own label colours (the "primary" and "secondary" foreground styles) and its most
// translucent material; this desktop has none of its own, so the kit defines them. Both labels read at
// 4.5 to 1 at least on every surface of the palette (the secondary one is just dense enough for that on
// the selection fill).
const AppearanceColor& primaryLabel();
const AppearanceColor& secondaryLabel();
const AppearanceColor& ultraThinMaterial();

// Every colour above by name, in that order.
const QList<std::pair<QString, const AppearanceColor*>>& entries();
// The same resolved in one scheme: name -> QColor, for QML.
QVariantMap colors(ColorScheme scheme);

} // namespace Palette
