#include "blocking/AppIconImage.h"

#include <QBuffer>
#include <QDir>
#include <QHash>
#include <QIcon>
#include <QImageReader>
#include <QStandardPaths>

namespace appicon {

namespace {

// The desktop's icon conventions, where the platform leaves them unset (a session without a desktop
// theme, the offscreen platform): "hicolor" is the theme every desktop has, and the data folders'
// "pixmaps" hold the icons of no theme.
void useDesktopIconConventions()
{
    const QString hicolor = QStringLiteral("hicolor");
    if (QIcon::fallbackThemeName().isEmpty())
        QIcon::setFallbackThemeName(hicolor);
    if (QIcon::themeName().isEmpty())
        QIcon::setThemeName(hicolor);
    QStringList fallbackPaths = QIcon::fallbackSearchPaths();
    bool added = false;
    for (const QString& folder : QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("pixmaps"),
                                                           QStandardPaths::LocateDirectory)) {
        const QString clean = QDir::cleanPath(folder);
        if (!fallbackPaths.contains(clean)) {
            fallbackPaths << clean;
            added = true;
        }
    }
    if (added)
        QIcon::setFallbackSearchPaths(fallbackPaths);
}

// What a theme lookup depends on, so that a drawn icon is used again only under the same settings.
QString themeKey()
{
    return QIcon::themeName() + QLatin1Char('\n') + QIcon::fallbackThemeName() + QLatin1Char('\n')
           + QIcon::themeSearchPaths().join(QLatin1Char(':')) + QLatin1Char('\n')
           + QIcon::fallbackSearchPaths().join(QLatin1Char(':'));
}

QHash<QString, QUrl>& drawnThemeIcons()
{
    static QHash<QString, QUrl> drawn;
    return drawn;
}

} // namespace

bool isThemeName(const QString& icon)
{
    return !icon.isEmpty() && !icon.contains(QLatin1Char('/'));
}

QImage image(const QString& icon, int size)
{
    if (QDir::isAbsolutePath(icon)) {
        QImageReader reader(icon);
        QImage read = reader.read();
        if (!read.isNull() && (read.width() > size || read.height() > size))
            read = read.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return read;
    }
    if (!isThemeName(icon))
        return {};
    useDesktopIconConventions();
    const QIcon themed = QIcon::fromTheme(icon);
    if (themed.isNull())
        return {};
    return themed.pixmap(QSize(size, size)).toImage();
}

QUrl url(const std::optional<QString>& icon)
{
    if (!icon)
        return {};
    if (QDir::isAbsolutePath(*icon))
        return QUrl::fromLocalFile(*icon);
    if (!isThemeName(*icon))
        return {};
    // A screen asks for every row's icon each time it lists them: an icon drawn before costs one lookup.
    QString key = *icon + QLatin1Char('\n') + themeKey();
    if (const auto drawn = drawnThemeIcons().constFind(key); drawn != drawnThemeIcons().constEnd())
        return *drawn;
    useDesktopIconConventions();
    key = *icon + QLatin1Char('\n') + themeKey();
    if (const auto drawn = drawnThemeIcons().constFind(key); drawn != drawnThemeIcons().constEnd())
        return *drawn;
    const QImage drawnImage = image(*icon);
    QUrl address;
    if (!drawnImage.isNull()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        drawnImage.save(&buffer, "PNG");
        address = QUrl(QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64()));
    }
    // A name the theme lacks is asked again only when the theme's settings change.
    drawnThemeIcons().insert(key, address);
    return address;
}

} // namespace appicon
