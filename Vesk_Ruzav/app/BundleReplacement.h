#pragma once

#include <QString>

#include <optional>

// Replaces an application bundle folder by a prepared copy so that some complete bundle always stands
// at its place, or can be put back there:
//  - the new copy is prepared beside the destination as ".<name>.new.<pid>" (same file system, so
//    the moves below are renames);
//  - commit() moves the destination aside to ".<name>.old.<pid>", moves the new copy into place and
//    only then removes the old copy; when the second move fails the old copy is moved back;
//  - recover(), at the next start, moves the newest old copy back when a replacement stopped between
//    its two moves, and clears every leftover new and old copy.
// Used by the self-install and the updater.
class BundleReplacement {
public:
    explicit BundleReplacement(QString destination);

    QString destination() const { return m_destination; }
    QString folder() const;
    QString name() const;
    QString newCopyPath() const;
    QString oldCopyPath() const;

    void recover() const;
    bool commit() const;
    void discardNewCopy() const;

    // Copies a folder tree: files with their permissions, folders, and links as links. False when any
    // entry cannot be copied or is of another kind (the partial copy is left for the caller to remove).
    static bool copyTree(const QString& source, const QString& destination);
    // The "CFBundleVersion" text of the bundle's Contents/Info.plist.
    static std::optional<QString> bundleVersion(const QString& bundle);
    // The executable that Contents/Info.plist names ("CFBundleExecutable") inside Contents/MacOS.
    static QString executablePath(const QString& bundle);
    // Compares two version texts numerically, part by part ("10" is above "9", "1.10" above "1.9"; a
    // missing part counts as 0, and a part that is not a number as 0): <0, 0 or >0.
    static int compareVersions(const QString& a, const QString& b);

private:
    static void removeItem(const QString& path);

    QString m_destination;
};
