#pragma once

#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

namespace platform {

// Starts a program as a process of its own that outlives the caller (the application's relaunch).
// The program and its arguments are handed over as a list, never as one command text.
class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    // False when the process could not be started.
    virtual bool startDetached(const QString& program, const QStringList& arguments) = 0;
};

// Starts the process for real (QProcess::startDetached).
class SystemProcessLauncher final : public ProcessLauncher {
public:
    bool startDetached(const QString& program, const QStringList& arguments) override;
};

// Starts nothing: records each request, in order, and answers as told. Used by tests and trial runs,
// where a relaunch must not start a second copy of the application.
class RecordingProcessLauncher final : public ProcessLauncher {
public:
    struct Launch {
        QString program;
        QStringList arguments;
        bool operator==(const Launch&) const = default;
    };

    bool startDetached(const QString& program, const QStringList& arguments) override;

    QList<Launch> launches() const;
    // While set, every request is recorded and refused.
    void setRefusing(bool refusing);

private:
    mutable QMutex m_mutex;
    QList<Launch> m_launches;
    bool m_refusing = false;
};

} // namespace platform
