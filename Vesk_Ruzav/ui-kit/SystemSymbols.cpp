#include "ui-kit/SystemSymbols.h"

#include <QList>

namespace {

const QList<SystemSymbols::Symbol>& symbols()
{
    static const QList<SystemSymbols::Symbol> all{
        {QStringLiteral("xmark"), QStringLiteral("M6 6 L18 18 M18 6 L6 18"), false},
        {QStringLiteral("chevron.left"), QStringLiteral("M15 4.5 L7.5 12 L15 19.5"), true},
        {QStringLiteral("chevron.right"), QStringLiteral("M9 4.5 L16.5 12 L9 19.5"), true},
        {QStringLiteral("chevron.up"), QStringLiteral("M4.5 15.5 L12 8 L19.5 15.5"), false},
        {QStringLiteral("chevron.down"), QStringLiteral("M4.5 8.5 L12 16 L19.5 8.5"), false},
        {QStringLiteral("checkmark"), QStringLiteral("M4.5 12.5 L9.5 17.5 L19.5 6.5"), false},
        {QStringLiteral("plus"), QStringLiteral("M12 4.5 L12 19.5 M4.5 12 L19.5 12"), false},
        {QStringLiteral("minus"), QStringLiteral("M4.5 12 L19.5 12"), false},
        {QStringLiteral("arrow.right"), QStringLiteral("M4.5 12 L19 12 M13 6 L19 12 L13 18"), true},
        {QStringLiteral("arrow.left"), QStringLiteral("M19.5 12 L5 12 M11 6 L5 12 L11 18"), true},
        {QStringLiteral("nosign"), QStringLiteral("M12 3 A9 9 0 1 1 11.99 3 Z M5.6 5.6 L18.4 18.4"), false},
        {QStringLiteral("clock"), QStringLiteral("M12 3 A9 9 0 1 1 11.99 3 Z M12 7 L12 12 L15.5 14"), false},
        {QStringLiteral("link"),
         QStringLiteral("M13 7.5 L15 5.5 A3.2 3.2 0 0 1 19.5 10 L16.5 13 A3.2 3.2 0 0 1 12 13 "
                        "M11 16.5 L9 18.5 A3.2 3.2 0 0 1 4.5 14 L7.5 11 A3.2 3.2 0 0 1 12 11 M9.5 14.5 L14.5 9.5"),
         false},
        {QStringLiteral("ellipsis"),
         QStringLiteral("M7 12 A1 1 0 1 1 6.99 12 Z M13 12 A1 1 0 1 1 12.99 12 Z M19 12 A1 1 0 1 1 18.99 12 Z"), false},
        {QStringLiteral("timer"), QStringLiteral("M12 5 A8 8 0 1 1 11.99 5 Z M12 9 L12 13 M10 2.5 L14 2.5"), false},
        {QStringLiteral("hourglass"),
         QStringLiteral("M6 3.5 L18 3.5 M6 20.5 L18 20.5 M7 3.5 C7 9 12 10 12 12 C12 14 7 15 7 20.5 "
                        "M17 3.5 C17 9 12 10 12 12 C12 14 17 15 17 20.5"),
         false},
    };
    return all;
}

} // namespace

namespace SystemSymbols {

std::optional<Symbol> find(const QString& name)
{
    for (const Symbol& symbol : symbols()) {
        if (symbol.name == name)
            return symbol;
    }
    return std::nullopt;
}

bool has(const QString& name)
{
    return find(name).has_value();
}

QStringList names()
{
    QStringList all;
    for (const Symbol& symbol : symbols())
        all << symbol.name;
    return all;
}

} // namespace SystemSymbols

QString availableSymbolName(const QString& name, const QStringList& fallbacks)
{
    return availableSymbolName(name, fallbacks, &SystemSymbols::has);
}

QString availableSymbolName(const QString& name, const QStringList& fallbacks,
                            const std::function<bool(const QString&)>& isAvailable)
{
    if (isAvailable(name))
        return name;
    for (const QString& fallback : fallbacks) {
        if (isAvailable(fallback))
            return fallback;
    }
    return fallbacks.isEmpty() ? name : fallbacks.last();
}
