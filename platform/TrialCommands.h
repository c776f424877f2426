#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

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

// One area's trial commands. The area registers them once, when the script is read and again for the
// run, and reaches the running application's objects only through what it was given when it was made
// (they read the application the run drives now, so they follow each restart). The trial run knows its
// areas only through this interface: it reads the script against every area's commands and dispatches
// each line to the command's handler.
class TrialCommandArea {
public:
    virtual ~TrialCommandArea() = default;
    // Registers the area's commands; their handlers run only once the application has started.
    virtual void registerCommands(TrialCommandRegistry& registry) = 0;
    // The commands of the script the run was made for, once its application is made and before it
    // starts (again for the application a restart makes, `again` then true): an area sets up what must
    // exist before the application's services are built (local servers and their addresses).
    virtual void prepare(const QStringList& commandsInScript, bool again)
    {
        Q_UNUSED(commandsInScript);
        Q_UNUSED(again);
    }
    // The application has started (again after each restart): the area follows its objects.
    virtual void attach() {}
};
