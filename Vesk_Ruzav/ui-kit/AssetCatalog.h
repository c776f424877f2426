#pragma once

#include <QColor>
#include <QObject>
#include <QList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The application's named colours and pictures, reached by name instead of by file: each colour has a
// light and a dark value; each picture is drawn by AssetImage under its name.
class AssetCatalog : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    enum class Color { appGreen, appLabelSecondary, appRed, greenGradientStart, greenGradientEnd };
    enum class Image { facebook, instagram, telegram, whatsapp, youtube, dummyProfile, xLogo, appLogo };

    explicit AssetCatalog(QObject* parent = nullptr);

    static QColor color(Color color, bool dark);
    static QString name(Color color);
    static QString name(Image image);

    static const QList<Image>& images();

    // By name, from QML: every colour entry in one scheme, and whether a picture of that name exists.
    Q_INVOKABLE QVariantMap colors(bool dark) const;
    Q_INVOKABLE bool hasImage(const QString& name) const;
};
