#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class VeskRuzavMacApp;

// The commands a trial script may use, each registered by the area that runs it: its name, how many
// arguments it takes, a line of usage, what checks its arguments when the script is read and what runs
// it. The trial run reads the script against it and dispatches each line to its command.
class TrialCommandRegistry {
public:
    // The number of arguments a command takes: at least, and at most (-1: any number).
    struct Arity {
        int min;
        int max;
    };
    // The problem with a command's arguments, when the script is read; none when they will do.
    using Check = std::function<std::optional<QString>(const QString& command, const QStringList& arguments)>;
    // Runs a command at once; the script goes on with the next line.
    using Handler = std::function<void(int line, const QString& command, const QStringList& arguments)>;
    // Runs a command that holds the script: `done` is called (at once or later) when the script may go
    // on, always on a later turn of the event loop.
    using HoldingHandler =
        std::function<void(int line, const QString& command, const QStringList& arguments, std::function<void()> done)>;

    struct Command {
        Arity arity;
        QString usage;
        Check check;
        Handler handler;
        HoldingHandler holdingHandler;
    };

    // False, and nothing registered, when the name is already taken.
    bool add(const QString& name, Arity arity, const QString& usage, Handler handler, Check check = {});
    bool addHolding(const QString& name, Arity arity, const QString& usage, HoldingHandler handler, Check check = {});

    const Command* find(const QString& name) const;
    // What is wrong with a line's command and arguments: an unknown command, the wrong number of
    // arguments, or what its area's check says; none when the line can run.
    std::optional<QString> problem(const QString& name, const QStringList& arguments) const;
    // One line per command, by name: the name and its usage.
    QStringList usage() const;

private:
    bool insert(const QString& name, Command command);

    QHash<QString, Command> m_commands;
};

// One area's trial commands: it registers them once, and follows each application the run starts (again
// after each restart). A new area adds its commands by one line in the trial run's list of areas.
class TrialCommandArea {
public:
    virtual ~TrialCommandArea() = default;
    // Registers the area's commands; their handlers may run only once the area is attached.
    virtual void registerCommands(TrialCommandRegistry& registry) = 0;
    virtual void attach(VeskRuzavMacApp& app) = 0;
};
