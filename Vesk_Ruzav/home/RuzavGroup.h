#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <array>
#include <optional>

// One guard as the guard screens present it: the identifier under which it is stored and enforced, its
// icon (a symbol name when `usesSymbol`, else the name of one of the application's pictures) and its
// switch label and one-sentence detail (both text keys).
struct RuzavSpec {
    QString id;
    QString iconName;
    QString title;
    QString detail;
    bool usesSymbol = false;

    bool operator==(const RuzavSpec&) const = default;

    // {id, iconName, title, detail, usesSymbol}, for the screens.
    QVariantMap toVariant() const;
};

// The four guard groups of the home screen, in this order. Their raw values are the case names.
enum class RuzavGroup { reelsAndShorts, telegramAndWhatsApp, riskyWords, vpnAndTor };

namespace RuzavGroups {

constexpr std::array<RuzavGroup, 4> allCases()
{
    return {RuzavGroup::reelsAndShorts, RuzavGroup::telegramAndWhatsApp, RuzavGroup::riskyWords,
            RuzavGroup::vpnAndTor};
}

QString rawValue(RuzavGroup group);
// Exactly the four raw values; any other text gives nothing.
std::optional<RuzavGroup> fromRawValue(const QString& raw);

// The fixed presentation of a group: title and subtitle are text keys, the symbol a symbol name, the
// tint an opaque colour, the backdrop the name of the sheet's picture.
QString title(RuzavGroup group);
QString subtitle(RuzavGroup group);
QString symbol(RuzavGroup group);
QColor tint(RuzavGroup group);
QString backdropImageName(RuzavGroup group);
// The group's guards in catalogue order, built afresh on every call.
QList<RuzavSpec> specs(RuzavGroup group);

// The seven guards of every group, in catalogue order.
QList<RuzavSpec> catalogue();

} // namespace RuzavGroups
