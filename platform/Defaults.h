#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include "platform/NotificationCenter.h"

#include <functional>
#include <optional>

namespace platform {

// One preferences domain: a dictionary of property-list values kept in one file, shared with other
// processes (the daemon, the relaunch helper) that open the same file.
//
// Reads come from memory. Every change is written to the file at once, atomically (a reader sees the old
// file or the new one, never a torn one), as an XML property list; XML and binary files are read.
// The file is owner-only (0600), in folders made owner-only (see PrivateFiles.h).
//
// Other processes: synchronize() re-reads the file. Before each write the file is checked (device,
// inode, size, times); if it changed since this object last read or wrote it, it is read again and this
// object's change applied on top, so keys written by another process survive. Two processes writing in
// the very same moment are not serialised: the later rename wins.
//
// A failed write keeps the change in memory, so the application carries on with it; the next write
// that succeeds saves it along with everything else. A file that cannot be read (damaged bytes, a root
// that is not a dictionary) reads as empty, and before the next write it is moved aside to
// "<file>.corrupt.<yyyyMMddTHHmmssZ>" (with "-2", "-3", ... if that name is taken) rather than
// overwritten.
//
// Observers registered with addChangeObserver learn of every change of the values this object holds: its
// own writes and removals, and what synchronize() read from the file.
//
// All members may be called from any thread.
class Defaults
{
public:
    Defaults(QString domain, QString filePath);
    Defaults(const Defaults&) = delete;
    Defaults& operator=(const Defaults&) = delete;

    QString domain() const;
    QString filePath() const;

    // An invalid QVariant when the key is absent.
    QVariant value(const QString& key) const;
    bool contains(const QString& key) const;

    // Typed reads, converting as the system's user defaults do.
    // true for a non-zero number, and for the texts "YES" and "true" (any case) or a non-zero integer text.
    bool boolValue(const QString& key) const;
    // A number (a real is truncated, a boolean is 0 or 1) or numeric text; 0 otherwise.
    qint64 integer(const QString& key) const;
    // A number or numeric text; 0 otherwise.
    double doubleValue(const QString& key) const;
    // A stored number (integer or real; not text, not a Boolean); none otherwise.
    std::optional<double> number(const QString& key) const;
    // Text, or a number given as its text (a boolean as "1" or "0").
    std::optional<QString> string(const QString& key) const;
    std::optional<QByteArray> data(const QString& key) const;
    std::optional<QDateTime> date(const QString& key) const;
    std::optional<QVariantList> array(const QString& key) const;
    std::optional<QVariantMap> dictionary(const QString& key) const;
    // nullopt unless the value is an array whose items are all text.
    std::optional<QStringList> stringArray(const QString& key) const;
    // A stored value read as stringArray reads it (for callers that keep the value itself).
    static std::optional<QStringList> stringArrayOf(const QVariant& stored);

    // Stores value (an invalid QVariant removes the key) and writes the file. A value that is not made of
    // property-list values, or that an XML property list cannot hold, is refused: false, nothing changes.
    // False too when the file could not be written; the value is then kept in memory (see above). A value
    // equal to the one the file holds writes nothing.
    bool set(const QString& key, const QVariant& value);
    // Stores every value as set does, with one write of the file: a reader (or a crash) sees all of them
    // or none. Refused as a whole when any value is refused.
    bool set(const QVariantMap& values);
    bool remove(const QString& key);

    QVariantMap dictionaryRepresentation() const;
    QStringList keys() const;

    // Re-reads the file, keeping changes that could not be written yet, and tries to write those.
    // False when the file is unreadable or unsaved changes still could not be written.
    bool synchronize();

    // Forgets every key and deletes the file. False if the file could not be deleted.
    bool removePersistentDomain();

    // Calls `changed` after each change of the values (a write or removal through this object, a
    // synchronize() that read other values), on the thread that made it, outside the object's lock (it
    // may read and write the domain). A write of the value already held calls nothing.
    ObserverToken addChangeObserver(std::function<void()> changed) const;

private:
    // What identifies the file's contents without reading them.
    struct FileStamp {
        bool exists = false;
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = 0;
        qint64 modifiedNs = 0;
        qint64 changedNs = 0;
        bool operator==(const FileStamp&) const = default;
    };
    static FileStamp stampOfPath(const QString& path);
    static FileStamp stampOfDescriptor(int fd);

    void loadLocked();
    void applyUnsavedLocked();
    bool storeLocked(const QString& key, const std::optional<QVariant>& value);
    bool saveLocked();
    bool setAsideUnreadableLocked();
    // Tells the observers when the values differ from `before`; called without the lock.
    void notifyIfChanged(const QVariantMap& before, const QVariantMap& after);

    const QString m_domain;
    const QString m_filePath;

    mutable QMutex m_mutex;
    QVariantMap m_values;
    // Changes not yet in the file (nullopt: a removal), put back on top whenever the file is re-read.
    QMap<QString, std::optional<QVariant>> m_unsaved;
    FileStamp m_stamp;          // the file as this object last read or wrote it
    bool m_unreadable = false;  // the file at m_stamp holds bytes that could not be read
    std::optional<FileStamp> m_reportedUnreadable; // warned once per unreadable file
    mutable NotificationCenter m_changes;
};

// A fresh read of a domain file, e.g. another program's. nullopt when the file is missing or unreadable
// (the reason in *error).
std::optional<QVariantMap> readPersistentDomain(const QString& filePath, QString* error = nullptr);

// The stored value something was decoded from: while the stored value is still that one there is nothing
// to decode again. An unchanged value shares its data with the kept one, so the check costs next to
// nothing; an equal value that does not is adopted, so that the next check is cheap again.
class StoredValueMark {
public:
    // True when `stored` is the value marked (and adopts it).
    bool matches(const QVariant& stored)
    {
        if (!m_value || m_value->typeId() != stored.typeId() || *m_value != stored)
            return false;
        m_value = stored;
        return true;
    }
    void mark(QVariant stored) { m_value = std::move(stored); }
    void clear() { m_value.reset(); }

private:
    std::optional<QVariant> m_value;
};

} // namespace platform
