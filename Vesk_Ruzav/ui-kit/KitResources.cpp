/*
 * Adapts the kit's C++ functions to QML by converting their arguments and results into types QML
 * can handle, such as variant maps and lists. Each call is forwarded without caching, so number
 * texts use the display locale in force at that moment. A QML binding that shows them has to be
 * evaluated again after a language change.
 */
#include "ui-kit/KitResources.h"

#include "ui-kit/BloomGlow.h"
#include "ui-kit/DisplayFormat.h"
#include "ui-kit/Palette.h"
#include "ui-kit/SystemSymbols.h"

#include <QQuickWindow>

KitResources::KitResources(QObject* parent)
    : QObject(parent)
{
}

QVariantMap KitResources::colors(bool dark) const
{
    return Palette::colors(dark ? ColorScheme::dark : ColorScheme::light);
}

QVariantMap KitResources::symbol(const QString& name) const
{
    const std::optional<SystemSymbols::Symbol> symbol = SystemSymbols::find(name);
    if (!symbol)
        return {};
    // These keys, like those in bloomLayers(), are what QML reads; renaming one breaks its readers
    // without a compile error.
    return {{QStringLiteral("path"), symbol->path}, {QStringLiteral("directional"), symbol->directional}};
}

QString KitResources::availableSymbolName(const QString& name, const QStringList& fallbacks) const
{
    // The leading "::" selects the free function; without it the name would resolve to this
    // method.
    return ::availableSymbolName(name, fallbacks);
}

QVariantList KitResources::bloomLayers(qreal width, qreal height, int edge, bool dark, qreal intensity) const
{
    // QML passes the edge as a plain integer, so a value other than Bottom is taken as Top before
    // it reaches bloomGlow(). The layers keep the order of its result, which is also the drawing
    // order.
    const auto glow = bloomGlow(QSizeF(width, height), edge == BloomEdge::Bottom ? BloomEdge::Bottom : BloomEdge::Top,
                                dark, intensity);
    QVariantList layers;
    for (const BloomEllipse& ellipse : glow) {
        layers << QVariantMap{{QStringLiteral("x"), ellipse.frame.x()},
                              {QStringLiteral("y"), ellipse.frame.y()},
                              {QStringLiteral("width"), ellipse.frame.width()},
                              {QStringLiteral("height"), ellipse.frame.height()},
                              {QStringLiteral("blurRadius"), ellipse.blurRadius},
                              {QStringLiteral("opacity"), ellipse.opacity}};
    }
    return layers;
}

QObject* KitResources::windowOf(QQuickItem* item) const
{
    // An item that is not yet part of a window gives null too.
    return item ? item->window() : nullptr;
}

QString KitResources::count(qint64 value) const
{
    return DisplayFormat::count(value);
}

QString KitResources::withLocaleDigits(const QString& text) const
{
    return DisplayFormat::withLocaleDigits(text);
}
