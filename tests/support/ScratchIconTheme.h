#pragma once

#include <QColor>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>

// A scratch XDG data folder with an icon theme: "icons/hicolor" (its index.theme and 48-pixel
// application icons) and "pixmaps" (icons of no theme). While it lives, Qt looks for theme icons in it
// alone and the data folders are it alone; the icon settings and XDG_DATA_DIRS come back afterwards.
class ScratchIconTheme {
public:
    ScratchIconTheme()
        : m_themeName(QIcon::themeName())
        , m_fallbackThemeName(QIcon::fallbackThemeName())
        , m_searchPaths(QIcon::themeSearchPaths())
        , m_fallbackPaths(QIcon::fallbackSearchPaths())
        , m_dataDirs(qgetenv("XDG_DATA_DIRS"))
        , m_hadDataDirs(qEnvironmentVariableIsSet("XDG_DATA_DIRS"))
    {
        QDir().mkpath(appsFolder());
        QDir().mkpath(pixmapsFolder());
        QFile index(m_dir.path() + "/icons/hicolor/index.theme");
        if (index.open(QIODevice::WriteOnly))
            index.write("[Icon Theme]\nName=Hicolor\nDirectories=48x48/apps\n\n[48x48/apps]\nSize=48\nType=Fixed\n");
        qputenv("XDG_DATA_DIRS", m_dir.path().toUtf8());
        QIcon::setThemeSearchPaths({m_dir.path() + "/icons"});
        // As a session without a desktop theme has it: the lookup's own conventions fill these in.
        QIcon::setThemeName(QString());
        QIcon::setFallbackThemeName(QString());
        QIcon::setFallbackSearchPaths({});
    }
    ~ScratchIconTheme()
    {
        QIcon::setThemeSearchPaths(m_searchPaths);
        QIcon::setThemeName(m_themeName);
        QIcon::setFallbackThemeName(m_fallbackThemeName);
        QIcon::setFallbackSearchPaths(m_fallbackPaths);
        if (m_hadDataDirs)
            qputenv("XDG_DATA_DIRS", m_dataDirs);
        else
            qunsetenv("XDG_DATA_DIRS");
    }
    ScratchIconTheme(const ScratchIconTheme&) = delete;
    ScratchIconTheme& operator=(const ScratchIconTheme&) = delete;

    QString root() const { return m_dir.path(); }
    QString appsFolder() const { return m_dir.path() + "/icons/hicolor/48x48/apps"; }
    QString pixmapsFolder() const { return m_dir.path() + "/pixmaps"; }

    // A 48-pixel icon of one colour, as the theme's "<name>.png"; its path.
    QString addThemeIcon(const QString& name, const QColor& colour = QColor(0x1e, 0x88, 0xe5)) const
    {
        return save(appsFolder() + "/" + name + ".png", colour);
    }
    // An icon of no theme, as "pixmaps/<name>.png"; its path.
    QString addPixmap(const QString& name, const QColor& colour = QColor(0xe5, 0x39, 0x35)) const
    {
        return save(pixmapsFolder() + "/" + name + ".png", colour);
    }

private:
    static QString save(const QString& path, const QColor& colour)
    {
        QImage image(48, 48, QImage::Format_ARGB32);
        image.fill(colour);
        image.save(path);
        return path;
    }

    QTemporaryDir m_dir;
    QString m_themeName;
    QString m_fallbackThemeName;
    QStringList m_searchPaths;
    QStringList m_fallbackPaths;
    QByteArray m_dataDirs;
    bool m_hadDataDirs;
};
