#pragma once

#include <QString>

#include <functional>

namespace platform::media {

// The media back end every program plays video with: FFmpeg's, whose libraries are hard dependencies of
// the Qt multimedia package, so that what plays never depends on which optional GStreamer plug-in
// packages a machine happens to have (Qt's GStreamer back end dies inside its player's constructor when
// they are missing).
inline constexpr const char* backendName = "ffmpeg";

// Names the back end for this process, whatever the environment says. Call before the application
// object, and in any case before the first player is made: Qt reads the choice once.
void chooseBackend();

// Whether the chosen back end can be loaded in this process: its plug-in found in Qt's plug-in folders,
// with all of its libraries. On Qt 6.4 a player made without a loadable back end ends the process, so
// nothing may make one unless this says yes. Checked once per process (after the application object
// exists); a failure is said once in the log, with the reason.
bool backendUsable();

// The check behind backendUsable, looking in the given plug-in folders. Nothing is cached or logged;
// `reason` (when given) receives why it failed.
bool backendLoadsFrom(const QStringList& pluginFolders, QString* reason = nullptr);

} // namespace platform::media
