#pragma once

#include <QImage>
#include <QString>
#include <QUrl>

#include <optional>

// An application's icon as InstalledApps::Info names it: the path of an image file (a bundle's icon
// file, a desktop entry's absolute Icon), or the name of an icon of the desktop's icon theme
// ("org.gnome.Calculator", "xterm"). Every screen that draws an application's icon takes it from
// appicon::url. GUI thread only.
namespace appicon {

// The largest size a screen draws an application's icon at, in pixels (the reports' 56-point icon on a
// double-density screen).
inline constexpr int drawnSize = 112;

// Whether `icon` names an icon of the theme rather than a file.
bool isThemeName(const QString& icon);

// The icon `icon` names, at most `size` pixels square: a file is read as an image; a theme name is
// looked up by Qt in the desktop's icon theme, then in "hicolor", then among the unthemed icons of the
// data folders' "pixmaps". A null image when there is none.
QImage image(const QString& icon, int size = drawnSize);

// Where a screen loads the icon from: a file's URL, or a theme icon drawn into a "data:" URL (which any
// QML engine loads, with no image provider to install). Empty when there is no icon, or the theme has
// none of that name: the screen draws its placeholder.
QUrl url(const std::optional<QString>& icon);

} // namespace appicon
