#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

class VpnTorList;

// VPN extensions installed in a web browser: the known extensions by identifier, the data folders of
// the browsers we look into, and the scan of such a folder for the first known extension.
//
// The scan reads Chromium-style profiles ("Extensions" folder, "Secure Preferences", "Preferences",
// "Local State") and Firefox-style ones ("extensions" folder of ".xpi" files, "extensions.json") alike,
// in every folder it visits. It only reads, never throws, and treats anything missing or malformed as
// "nothing here". Everything here is pure or touches only the file system: any thread.
class VpnExtensions {
public:
    // What the scan found: the extension's display name and, when the browser has more than one
    // profile, the display name of the profile holding it.
    struct Found {
        QString extensionName;
        std::optional<QString> profileName;

        bool operator==(const Found&) const = default;
    };

    // The name the remote list's further extensions are shown by.
    static constexpr const char* remoteExtensionName = "VPN extension";
    // A profile name is cut to this many characters (Unicode scalar values).
    static constexpr int profileNameLength = 40;

    // The 117 known extensions: identifier to display name. Built on first use, then shared.
    static const QHash<QString, QString>& builtInExtensionNames();
    // The known extensions plus every identifier of `remoteIDs` the table lacks, named
    // "VPN extension"; a known identifier keeps its own name. A new dictionary each call.
    static QHash<QString, QString> extensionNames(const QStringList& remoteIDs);
    // The same with the extension identifiers of the guard's stored remote list. GUI thread.
    static QHash<QString, QString> extensionNames(const VpnTorList& list);

    // The 18 browsers we look into: bundle identifier to data folder, relative to the user's
    // Application Support folder (platform::Paths::applicationSupport()).
    static const QHash<QString, QString>& browserDataFolders();

    // The first known extension (a key of `names`) found in the data folders `relativePaths` (each
    // relative to `baseFolder`, visited in order), looking first at each data folder itself and then at
    // every entry it lists. A path that would lead out of `baseFolder` is not visited. Nothing when no
    // known extension is found. Blocking file-system work: keep it off the GUI thread.
    static std::optional<Found> findBrowserVpnExtensions(const QHash<QString, QString>& names,
                                                         const QString& baseFolder,
                                                         const QStringList& relativePaths);

    // The extension identifiers a preferences file names: the installed entries of a Chromium
    // "extensions"/"settings" object (those with a "path" and not in "state" 4), or the add-ons of a
    // Firefox "addons" array that are not pending uninstall. Empty when the file is missing, unreadable
    // or of another shape.
    static QStringList extensionIDsInFile(const QString& filePath);

    // The names of a folder's entries (files included) in the order the file system lists them;
    // empty on any error.
    static QStringList directoryEntries(const QString& folderPath);
};
