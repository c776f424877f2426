#pragma once

#include "platform/TrialCommands.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <functional>
#include <optional>

class BlockEditorModel;
class BlockEditorServices;
class BlockingServices;
namespace platform {
class Platform;
}

// The block editor's commands of a trial run:
//
//   sessions                       prints every stored session: its name, form, targets and where its
//                                  timeline stands (phase, progress, time left)
//   editor-new apps|websites       the user opens the editor sheet for a new block
//   editor-edit <name>             the user opens the editor sheet on the stored session of that name
//   editor-set <field> <value…>    the user changes one field of the open sheet: name <words>,
//                                  form now|always|schedule, minutes <n>, start <HH:mm>, end <HH:mm>,
//                                  days <sun,mon,…>, strict on|off, apps <identifiers…>, sites <domains…>,
//                                  categories <names…> (the picker's categories: social, shopping, …)
//   editor-save                    the user presses Save; prints what the editor did
//   detail <name>                  prints what the session's detail screen shows
//   detail-stop <name>             the user stops the session from its detail screen
class TrialBlockEditorCommands : public QObject, public TrialCommandArea {
    Q_OBJECT
public:
    // What the commands reach in the application the run drives now (each none while a script is only
    // read).
    struct Reach {
        std::function<platform::Platform*()> platform;
        std::function<BlockingServices*()> blocking;
        std::function<BlockEditorServices*()> editor;
    };
    explicit TrialBlockEditorCommands(Reach reach, QObject* parent = nullptr);
    ~TrialBlockEditorCommands() override;

    void registerCommands(TrialCommandRegistry& registry) override;
    // Follows a started application (again after each restart).
    void attach() override;

private:
    static std::optional<QString> checkArguments(const QString& command, const QStringList& arguments);
    // Runs one of the commands above.
    void run(int line, const QString& command, const QStringList& arguments);
    std::optional<QString> sessionIdNamed(const QString& name) const;
    void printSessions();
    void setField(int line, const QString& field, const QStringList& values);

    Reach m_reach;
    std::unique_ptr<BlockEditorModel> m_editor;
};
