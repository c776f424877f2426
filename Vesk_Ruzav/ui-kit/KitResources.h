#pragma once

#include <QObject>
#include <QQuickItem>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// What the kit's own QML components read from C++: the palette in either scheme, the symbol artwork and
// the glow of a bloom card. Screens use Theme and the components instead.
class KitResources : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit KitResources(QObject* parent = nullptr);

    // Palette name -> colour, in the dark or the light scheme.
    Q_INVOKABLE QVariantMap colors(bool dark) const;
    // {path, directional} of a symbol; an empty map for a name the set lacks.
    Q_INVOKABLE QVariantMap symbol(const QString& name) const;
    Q_INVOKABLE QString availableSymbolName(const QString& name, const QStringList& fallbacks) const;
    // The two ellipses of a bloom card's glow: [{x, y, width, height, blurRadius, opacity}, ...].
    Q_INVOKABLE QVariantList bloomLayers(qreal width, qreal height, int edge, bool dark, qreal intensity) const;
    // A count, and a catalogue text's digits, in the display locale's digits (see DisplayFormat).
    Q_INVOKABLE QString count(qint64 value) const;
    Q_INVOKABLE QString withLocaleDigits(const QString& text) const;
    // The window an item is shown in, or null.
    Q_INVOKABLE QObject* windowOf(QQuickItem* item) const;
};
