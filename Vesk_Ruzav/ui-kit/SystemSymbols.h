#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The symbol images the interface names ("xmark", "chevron.left", ...). This desktop has no system
// symbol set, so the kit carries the few it draws: line artwork in a 24 by 24 box, stroked with round
// caps; directional symbols are mirrored in right-to-left layouts.
namespace SystemSymbols {

struct Symbol {
    QString name;
    QString path;          // SVG path data in the 24 by 24 box
    bool directional = false;
};

// The symbol of that name, if the set has it.
std::optional<Symbol> find(const QString& name);
bool has(const QString& name);
QStringList names();

} // namespace SystemSymbols

// The first symbol name that can be drawn: `name` itself when available, else the first available of
// `fallbacks` in order; when none is, the last fallback (or `name` when there are none).
QString availableSymbolName(const QString& name, const QStringList& fallbacks);
// The same against another set of symbols.
QString availableSymbolName(const QString& name, const QStringList& fallbacks,
                            const std::function<bool(const QString&)>& isAvailable);
