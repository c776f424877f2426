/*
 * Keeps one preferences domain in memory and mirrors it to a property-list file. Typed reads take
 * a copy of the stored value under the mutex and convert it with the helpers in the anonymous
 * namespace. Changes are normalised first and noted in m_unsaved; then the file's stamp is
 * compared with m_stamp, the file is read again if another process replaced it, and the whole
 * dictionary is written. Methods ending in Locked expect the caller to hold m_mutex, which is not
 * recursive. Observers are told after it is released, from snapshots taken before and after the
 * change.
 */
#include "platform/Defaults.h"

#include "platform/PrivateFiles.h"
#include "platform/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMutexLocker>
#include <QtDebug>

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <limits>

namespace platform {

namespace {

// Converting a double outside the qint64 range is undefined in C++, so such values are clamped and
// NaN becomes 0. Inside the range the fraction is dropped towards zero: 3.9 gives 3 and -3.9 gives
// -3.
qint64 truncated(double value)
{
    if (std::isnan(value))
        return 0;
    // The largest qint64, 2^63 - 1, has no exact double, so the test is against 2^63 itself. The
    // lower bound, -2^63, is exact and converts normally, hence the strict comparison there.
    if (value >= 0x1p63)
        return std::numeric_limits<qint64>::max();
    if (value < -0x1p63)
        return std::numeric_limits<qint64>::min();
    return qint64(value);
}

// Whole numbers are tried first because a double would lose digits above 2^53. Only text that
// fails there is read as a real: "12.7" gives 12, "1e3" gives 1000, and "9223372036854775808", one
// too large, is clamped to the maximum.
std::optional<qint64> integerFromText(const QString& text)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    const qint64 value = trimmed.toLongLong(&ok);
    if (ok)
        return value;
    const double real = trimmed.toDouble(&ok);
    if (ok)
        return truncated(real);
    return std::nullopt;
}

// A stored real and the same number as text can differ: the real 0.5 is non-zero and gives true,
// while the text "0.5" is truncated to 0 and gives false. An absent key arrives as an invalid
// QVariant and ends in the default case, as do arrays, dictionaries, data and dates.
bool boolFrom(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::LongLong:
        return value.toLongLong() != 0;
    case QMetaType::Double:
        return value.toDouble() != 0.0;
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        if (text.compare(u"yes", Qt::CaseInsensitive) == 0 || text.compare(u"true", Qt::CaseInsensitive) == 0)
            return true;
        return integerFromText(text).value_or(0) != 0;
    }
    default:
        return false;
    }
}

qint64 integerFrom(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::LongLong:
        return value.toLongLong();
    case QMetaType::Double:
        return truncated(value.toDouble());
    case QMetaType::QString:
        return integerFromText(value.toString()).value_or(0);
    default:
        return 0;
    }
}

// Text is parsed directly as a real here, so "0.5" stays 0.5 instead of passing through the
// truncation that integerFrom applies. Integers beyond 2^53 may be rounded.
double doubleFrom(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? 1.0 : 0.0;
    case QMetaType::LongLong:
        return double(value.toLongLong());
    case QMetaType::Double:
        return value.toDouble();
    case QMetaType::QString: {
        bool ok = false;
        const double real = value.toString().trimmed().toDouble(&ok);
        return ok ? real : 0.0;
    }
    default:
        return 0.0;
    }
}

std::optional<QString> stringFrom(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::LongLong:
        return QString::number(value.toLongLong());
    case QMetaType::Double:
        // The shortest form is the fewest digits that read back as the same double, so 0.1 becomes
        // "0.1" and not a long expansion, and no precision is lost.
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    default:
        return std::nullopt;
    }
}

QString describeRoot(const QVariant& root)
{
    switch (root.typeId()) {
    case QMetaType::QVariantList: return QStringLiteral("an array");
    case QMetaType::QString: return QStringLiteral("a string");
    case QMetaType::LongLong: return QStringLiteral("an integer");
    case QMetaType::Double: return QStringLiteral("a real");
    case QMetaType::Bool: return QStringLiteral("a boolean");
    case QMetaType::QByteArray: return QStringLiteral("data");
    case QMetaType::QDateTime: return QStringLiteral("a date");
    default: return QStringLiteral("not a dictionary");
    }
}

// Reads a domain file: its dictionary, or the reason it cannot be used.
std::optional<QVariantMap> dictionaryFrom(const QByteArray& bytes, QString& problem)
{
    const auto root = plist::parse(bytes, &problem);
    if (!root)
        return std::nullopt;
    // A well-formed property list may have any type at its root, but a domain needs keys. Another
    // root is reported through problem, which makes loadLocked treat the file as unreadable.
    if (root->typeId() != QMetaType::QVariantMap) {
        problem = QStringLiteral("the root is %1, not a dictionary").arg(describeRoot(*root));
        return std::nullopt;
    }
    return root->toMap();
}

} // namespace

Defaults::Defaults(QString domain, QString filePath)
    : m_domain(std::move(domain)), m_filePath(std::move(filePath))
{
    // Nothing is reported to the caller when the file cannot be read: the object then starts empty
    // with m_unreadable set, and a missing file is simply an empty domain.
    QMutexLocker lock(&m_mutex);
    loadLocked();
}

QString Defaults::domain() const
{
    return m_domain;
}

QString Defaults::filePath() const
{
    return m_filePath;
}

// Returns a copy made under the lock, so the result stays valid whatever other threads do next.
// The typed reads all go through here, so none of them may be called while m_mutex is held.
QVariant Defaults::value(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    return m_values.value(key);
}

bool Defaults::contains(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    return m_values.contains(key);
}

bool Defaults::boolValue(const QString& key) const
{
    return boolFrom(value(key));
}

qint64 Defaults::integer(const QString& key) const
{
    return integerFrom(value(key));
}

double Defaults::doubleValue(const QString& key) const
{
    return doubleFrom(value(key));
}

// Unlike doubleValue, this tells a stored 0 from an absent or non-numeric value, since nothing is
// converted from text or from a Boolean.
std::optional<double> Defaults::number(const QString& key) const
{
    const QVariant stored = value(key);
    switch (stored.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return stored.toDouble();
    default:
        return std::nullopt;
    }
}

std::optional<QString> Defaults::string(const QString& key) const
{
    return stringFrom(value(key));
}

std::optional<QByteArray> Defaults::data(const QString& key) const
{
    const QVariant v = value(key);
    if (v.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return v.toByteArray();
}

std::optional<QDateTime> Defaults::date(const QString& key) const
{
    const QVariant v = value(key);
    if (v.typeId() != QMetaType::QDateTime)
        return std::nullopt;
    return v.toDateTime();
}

std::optional<QVariantList> Defaults::array(const QString& key) const
{
    const QVariant v = value(key);
    if (v.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    return v.toList();
}

std::optional<QVariantMap> Defaults::dictionary(const QString& key) const
{
    const QVariant v = value(key);
    if (v.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return v.toMap();
}

std::optional<QStringList> Defaults::stringArray(const QString& key) const
{
    return stringArrayOf(value(key));
}

// One item that is not text rejects the whole array instead of being skipped, so positions and
// counts are never silently shifted. An empty array gives an empty list, not nullopt.
std::optional<QStringList> Defaults::stringArrayOf(const QVariant& stored)
{
    if (stored.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    const QVariantList items = stored.toList();
    QStringList strings;
    strings.reserve(items.size());
    for (const QVariant& item : items) {
        if (item.typeId() != QMetaType::QString)
            return std::nullopt;
        strings.append(item.toString());
    }
    return strings;
}

bool Defaults::set(const QString& key, const QVariant& value)
{
    if (!value.isValid())
        return remove(key);

    // Checked as the entry it will be in the file, so that the message names the key, and against the
    // XML writer, so that no value can make every later write of the domain fail.
    QString problem;
    // Validation runs before the lock is taken and before any state changes, so a refused value
    // leaves memory, m_unsaved and the file untouched. The XML produced here is discarded; only
    // its success matters.
    auto entry = plist::normalized(QVariantMap{{key, value}}, &problem);
    if (entry && !plist::toXml(*entry, &problem))
        entry.reset();
    if (!entry) {
        qWarning().noquote() << QStringLiteral("Defaults: refused a value for %1 in the domain %2: %3")
                                    .arg(key, m_domain, problem);
        return false;
    }

    QVariantMap before;
    QVariantMap after;
    bool written = false;
    {
        QMutexLocker lock(&m_mutex);
        before = m_values;
        // The normalised value is stored, not the caller's, so that memory holds the types later
        // compared in storeLocked.
        written = storeLocked(key, entry->toMap().value(key));
        after = m_values;
    }
    // Runs whether or not the write succeeded: a change kept only in memory is still visible to
    // readers, so observers must hear of it.
    notifyIfChanged(before, after);
    return written;
}

bool Defaults::set(const QVariantMap& values)
{
    QVariantMap kept;
    // Invalid values stand for removals and have nothing to normalise, so they are left out of the
    // check. The loops below go over values again, not kept, so that the removals are still
    // carried out.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (it->isValid())
            kept.insert(it.key(), it.value());
    }
    QString problem;
    auto entries = plist::normalized(kept, &problem);
    if (entries && !plist::toXml(*entries, &problem))
        entries.reset();
    if (!entries) {
        qWarning().noquote() << QStringLiteral("Defaults: refused values for %1 in the domain %2: %3")
                                    .arg(QStringList(values.keys()).join(QLatin1String(", ")), m_domain, problem);
        return false;
    }
    const QVariantMap normalized = entries->toMap();

    QMutexLocker lock(&m_mutex);
    const QVariantMap before = m_values;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const std::optional<QVariant> value =
            it->isValid() ? std::optional<QVariant>(normalized.value(it.key())) : std::nullopt;
        // Every change is recorded before the stamp is checked, because loadLocked replaces
        // m_values and then reapplies m_unsaved. Recorded later, the changes would be lost when
        // the file is read again.
        m_unsaved.insert(it.key(), value);
    }
    if (stampOfPath(m_filePath) != m_stamp) {
        loadLocked(); // another process wrote the file: start from its contents (these changes included)
    } else {
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            if (it->isValid())
                m_values.insert(it.key(), normalized.value(it.key()));
            else
                m_values.remove(it.key());
        }
    }
    const bool written = saveLocked();
    const QVariantMap after = m_values;
    // An observer may call back into this object, and QMutex would deadlock if the same thread
    // locked it twice.
    lock.unlock();
    notifyIfChanged(before, after);
    return written;
}

bool Defaults::remove(const QString& key)
{
    QMutexLocker lock(&m_mutex);
    // Taken before a possible reload, so that keys another process changed also count as a
    // difference for the observers, even if the removal itself alters nothing.
    const QVariantMap before = m_values;
    if (stampOfPath(m_filePath) != m_stamp)
        loadLocked();
    // Removing an absent key succeeds without writing. If earlier changes are still waiting,
    // storeLocked is called anyway, which gives them another chance to reach the file.
    const bool written = !m_values.contains(key) && m_unsaved.isEmpty() ? true : storeLocked(key, std::nullopt);
    const QVariantMap after = m_values;
    lock.unlock();
    notifyIfChanged(before, after);
    return written;
}

QVariantMap Defaults::dictionaryRepresentation() const
{
    QMutexLocker lock(&m_mutex);
    return m_values;
}

QStringList Defaults::keys() const
{
    QMutexLocker lock(&m_mutex);
    return m_values.keys();
}

bool Defaults::synchronize()
{
    QMutexLocker lock(&m_mutex);
    const QVariantMap before = m_values;
    loadLocked();
    // With nothing waiting, success depends only on whether the file could be read, and a missing
    // file counts as readable. Otherwise the changes, already reapplied by loadLocked, are written
    // out.
    const bool synchronized = m_unsaved.isEmpty() ? !m_unreadable : saveLocked();
    const QVariantMap after = m_values;
    lock.unlock();
    notifyIfChanged(before, after);
    return synchronized;
}

ObserverToken Defaults::addChangeObserver(std::function<void()> changed) const
{
    // Observers take no arguments, so the notification is dropped; they read the current values
    // from the domain themselves.
    return m_changes.addObserver(QString(), [changed = std::move(changed)](const Notification&) { changed(); });
}

// Compares whole snapshots, so a batch of changes causes a single notification and storing a value
// equal to the old one causes none. The caller must have released m_mutex.
void Defaults::notifyIfChanged(const QVariantMap& before, const QVariantMap& after)
{
    if (before != after)
        m_changes.post(QStringLiteral("changed"), {}, this);
}

bool Defaults::removePersistentDomain()
{
    QMutexLocker lock(&m_mutex);
    const QVariantMap before = m_values;
    m_values.clear();
    // Waiting changes have to go as well, or the next loadLocked would put them back into the
    // emptied domain.
    m_unsaved.clear();
    m_unreadable = false;
    m_reportedUnreadable.reset();
    bool removed = true;
    QFile file(m_filePath);
    if (file.exists() && !file.remove()) {
        qWarning().noquote() << QStringLiteral("Defaults: could not delete the domain %1 file %2: %3")
                                    .arg(m_domain, m_filePath, file.errorString());
        // The file is still there, so its stamp is recorded. The next write then sees no foreign
        // change and does not read the old keys back in.
        m_stamp = stampOfPath(m_filePath);
        removed = false;
    } else {
        m_stamp = FileStamp{};
    }
    lock.unlock();
    notifyIfChanged(before, {});
    return removed;
}

// When stat fails the default stamp is returned, so two checks of a missing file compare equal and
// cause no reload. Times are joined into nanoseconds: 2 s and 5 ns become 2000000005, so two
// writes within one second can still be told apart.
Defaults::FileStamp Defaults::stampOfPath(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return FileStamp{};
    return FileStamp{true,
                     quint64(st.st_dev),
                     quint64(st.st_ino),
                     qint64(st.st_size),
                     qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                     qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
}

Defaults::FileStamp Defaults::stampOfDescriptor(int fd)
{
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0)
        return FileStamp{};
    return FileStamp{true,
                     quint64(st.st_dev),
                     quint64(st.st_ino),
                     qint64(st.st_size),
                     qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                     qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
}

// Replaces everything held in memory with the file's contents. The values are built in a local
// map, so after any failure the domain holds nothing but the unsaved changes.
void Defaults::loadLocked()
{
    QVariantMap values;
    QString problem;
    FileStamp stamp;
    QFile file(m_filePath);
    if (file.open(QIODevice::ReadOnly)) {
        // The stamp of the very bytes read, not of whatever is at the path a moment later.
        stamp = stampOfDescriptor(file.handle());
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            problem = file.errorString();
        else if (auto read = dictionaryFrom(bytes, problem))
            values = std::move(*read);
    } else {
        // The open failed. If nothing exists at the path this is an ordinary new domain; only a
        // file that exists but cannot be opened counts as a problem.
        stamp = stampOfPath(m_filePath);
        if (stamp.exists)
            problem = file.errorString();
    }

    m_values = std::move(values);
    m_stamp = stamp;
    m_unreadable = stamp.exists && !problem.isEmpty();
    // Callers may reload often, so the warning is repeated only once the stamp differs, meaning
    // another file or new contents.
    if (m_unreadable && m_reportedUnreadable != stamp) {
        m_reportedUnreadable = stamp;
        qWarning().noquote() << QStringLiteral("Defaults: the domain %1 file %2 is unreadable (%3); "
                                               "reading it as empty")
                                    .arg(m_domain, m_filePath, problem);
    }
    // Must come last: it lays the waiting changes over what was just read, so for the same key
    // this object's change wins over the file.
    applyUnsavedLocked();
}

void Defaults::applyUnsavedLocked()
{
    for (auto it = m_unsaved.cbegin(); it != m_unsaved.cend(); ++it) {
        if (it.value())
            m_values.insert(it.key(), *it.value());
        else
            m_values.remove(it.key());
    }
}

bool Defaults::storeLocked(const QString& key, const std::optional<QVariant>& value)
{
    // Writing a value the file already holds would rewrite the whole domain for nothing: callers set
    // flags on every refresh.
    if (m_unsaved.isEmpty() && !m_unreadable && stampOfPath(m_filePath) == m_stamp) {
        // Under the conditions above, memory and file agree, so comparing with m_values is enough.
        // The type is compared too because QVariant finds the integer 1 equal to the real 1.0, and
        // that replacement would otherwise be skipped. For a removal, unchanged means the key is
        // already absent.
        const auto it = m_values.constFind(key);
        const bool unchanged = value ? it != m_values.cend() && it->typeId() == value->typeId() && *it == *value
                                     : it == m_values.cend();
        if (unchanged)
            return true;
    }
    // Noted before the reload below, which relies on m_unsaved to reapply this change. It stays
    // there until a write succeeds.
    m_unsaved.insert(key, value);
    if (stampOfPath(m_filePath) != m_stamp)
        loadLocked(); // another process wrote the file: start from its contents (this change included)
    else if (value)
        m_values.insert(key, *value);
    else
        m_values.remove(key);
    return saveLocked();
}

bool Defaults::saveLocked()
{
    // Damaged bytes are moved away before anything is written. If that fails the write is
    // abandoned, so the only copy of them is not replaced; m_unsaved keeps the change for a later
    // attempt.
    if (m_unreadable && !setAsideUnreadableLocked())
        return false;

    auto warn = [this](const QString& reason) {
        qWarning().noquote() << QStringLiteral("Defaults: could not write the domain %1 to %2 (%3); "
                                               "keeping the change in memory")
                                    .arg(m_domain, m_filePath, reason);
        return false;
    };

    QString problem;
    const auto bytes = plist::toXml(m_values, &problem);
    if (!bytes)
        return warn(problem);

    // The temporary file becomes the domain file by a rename, which keeps its inode, size and mtime (the
    // rename itself changes the ctime). Taken from the descriptor, the stamp cannot be another
    // process's file that replaced ours right after the rename.
    FileStamp written;
    QString reason;
    if (!writePrivateFile(m_filePath, *bytes, &reason, [&written](int fd) { written = stampOfDescriptor(fd); }))
        return warn(reason);

    const FileStamp renamed = stampOfPath(m_filePath);
    // The same device and inode mean the path still holds our file, and the later stamp includes
    // the ctime set by the rename; keeping the earlier one would make the next check see a foreign
    // change. If another file is already there, our own stamp is kept so that the next check
    // differs and reads that file.
    m_stamp = renamed.device == written.device && renamed.inode == written.inode ? renamed : written;
    // Only reached after a complete write of m_values, which includes every waiting change, so
    // none is left to retry.
    m_unsaved.clear();
    return true;
}

bool Defaults::setAsideUnreadableLocked()
{
    const QString base = m_filePath + QStringLiteral(".corrupt.")
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    // The first attempt uses the plain name and later ones add the attempt number, giving base,
    // base-2, base-3 and so on up to base-999.
    for (int attempt = 1; attempt < 1000; ++attempt) {
        const QString target = attempt == 1 ? base : base + u'-' + QString::number(attempt);
        const QFileInfo info(target);
        // exists() follows links and is false for one whose target is missing, so links are tested
        // separately to treat such a name as taken.
        if (info.exists() || info.isSymLink())
            continue;
        QFile file(m_filePath);
        if (file.rename(target)) {
            qWarning().noquote() << QStringLiteral("Defaults: moved the unreadable domain %1 file aside to %2")
                                        .arg(m_domain, target);
            // Nothing is at the domain path now, which is what an empty stamp says. If the write
            // that follows fails, the next check still matches and the file is not taken for
            // unreadable again.
            m_stamp = FileStamp{};
            m_unreadable = false;
            return true;
        }
        if (QFileInfo::exists(target))
            continue; // taken in the meantime
        qWarning().noquote()
            << QStringLiteral("Defaults: could not move the unreadable domain %1 file %2 aside (%3); "
                              "not writing over it, keeping the change in memory")
                   .arg(m_domain, m_filePath, file.errorString());
        return false;
    }
    qWarning().noquote() << QStringLiteral("Defaults: no free name to move the unreadable domain %1 file %2 "
                                           "aside; keeping the change in memory")
                                .arg(m_domain, m_filePath);
    return false;
}

// Works without a Defaults object, its lock or its unsaved changes. A missing file is an error
// here, whereas loadLocked takes it as an empty domain. On success *error is left as it was.
std::optional<QVariantMap> readPersistentDomain(const QString& filePath, QString* error)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    QString problem = file.error() != QFileDevice::NoError ? file.errorString() : QString();
    std::optional<QVariantMap> values;
    if (problem.isEmpty())
        values = dictionaryFrom(bytes, problem);
    if (!values && error)
        *error = problem;
    return values;
}

} // namespace platform
