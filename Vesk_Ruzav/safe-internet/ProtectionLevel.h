#pragma once

#include <QList>
#include <QString>
#include <QUuid>

#include <array>
#include <optional>

// How strongly a Safe Internet resolver filters: not at all, or one of three filtering levels of
// decreasing strictness. The raw value is the display name, the localised-text key and the JSON form.
enum class ProtectionLevel {
    none,     // "No Protection"
    strong,   // "Strong Protection"
    moderate, // "Moderate Protection"
    weak,     // "Weak Protection"
};

QString protectionLevelRawValue(ProtectionLevel level);
// Exactly one of the four raw values (letter case and spacing included); nothing for any other text.
std::optional<ProtectionLevel> protectionLevelFromRawValue(const QString& raw);
// none, strong, moderate, weak.
constexpr std::array<ProtectionLevel, 4> protectionLevelAllCases()
{
    return {ProtectionLevel::none, ProtectionLevel::strong, ProtectionLevel::moderate, ProtectionLevel::weak};
}

// One line of a level's description; title and description are localised-text keys, the icon a symbol name.
struct ProtectionFeature {
    QUuid id;
    QString title;
    QString description;
    QString leadingIconName;
};

// What the level filters, built anew on each call (each feature with a fresh id).
QList<ProtectionFeature> protectionLevelFeatures(ProtectionLevel level);

// The one height, in points, at which the level's details sheet is presented.
int protectionLevelDetailsSheetHeight(ProtectionLevel level);
