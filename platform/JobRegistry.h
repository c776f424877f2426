#pragma once

#include <QString>
#include <QByteArray>
#include <QList>
#include <QStringList>

#include <optional>

#include <sys/types.h>

namespace platform {

// The system's job registry (what launchctl bootstraps, boots out and prints), kept as files so that
// separate processes - the application registering its jobs, the root daemon installing and
// removing its watcher - see the same jobs. No init system is touched: a job here is a record of what
// was loaded, with its program, arguments and run settings.
//
// A domain is "system" or "gui/<uid>"; a service target is "<domain>/<label>". Each loaded job is one
// binary property list "<folder>/<domain with '/' as '_'>/<label>.plist" holding the job's own
// property list (Label, ProgramArguments, RunAtLoad, KeepAlive, ...) plus "Path", the file it was
// loaded from. Files are written atomically; labels that could act as paths are refused.
//
// The daemon that reads these records runs as the superuser while a user may be able to write the
// folder, so a record is read without blocking and without following links, and only when it is a
// regular file of at most 64 KB owned by the superuser (a "gui/<uid>" record: also by that user); no
// folder on the way to a record may be a link, for reads and writes alike.
class JobRegistry {
public:
    struct Job {
        QString label;
        QStringList programArguments;
        bool runAtLoad = false;
        bool keepAlive = false;
        QString path; // the property-list file the job was loaded from
    };

    // Where the programs keep the records, under the platform root (Paths::fixed).
    static constexpr const char* systemFolder = "/private/var/db/launchd";

    // `folder`: where the records live.
    explicit JobRegistry(QString folder);

    QString folder() const { return m_folder; }

    // Loads the job described by the property list at `plistPath` into `domain`. False with a reason
    // when the file cannot be read, is not a job (no Label, no program), or the job is already loaded.
    bool bootstrap(const QString& domain, const QString& plistPath, QString* error = nullptr);
    // Removes "<domain>/<label>". False when no such job is loaded.
    bool bootout(const QString& serviceTarget, QString* error = nullptr);
    // The loaded job, or nothing.
    std::optional<Job> print(const QString& serviceTarget) const;

    // Reads a job property list (the file form of bootstrap); nothing when it is not one.
    static std::optional<Job> readJobFile(const QString& plistPath, QString* error = nullptr);

private:
    // Where a service target's record lives and who may own it.
    struct Record {
        QString folder;
        QByteArray name;
        QList<uid_t> owners;
    };
    std::optional<Record> record(const QString& serviceTarget) const;

    QString m_folder;
};

} // namespace platform
