#pragma once

#include "platform/TrialCommands.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <QString>

#include <functional>
#include <optional>

class ChildDeviceControlViewModel;
class ParentalControlScreenModel;

// The Parental tab's commands of a trial run on a parent's Mac, each holding the script until it has
// ended and printing what each protection tab then shows ("Social: …", "Apps: …", "Time: …",
// "Websites: …", "Security: …"):
//
//   parental-open                                   the Parental screen appears (one already open stays,
//                                                   as it followed a sign-in): once its loads have ended,
//                                                   its children and the first child's device selected
//   parental-select <child name>                    selects that child's device
//   parental-block-app <package> <QUICK|ALWAYS|SCHEDULE> [minutes]
//                                                   blocks an application of the selected device
//   parental-limit <package> <minutes>              sets a daily limit on one of its applications
//   parental-switch <feature id> <on|off>           switches a protection; off goes through the PIN (a
//                                                   Mac with a PIN prints that it asks, and stops there)
//
// They act through the screen's own models over the environment the parental services installed.
class TrialParentalCommands : public QObject, public TrialCommandArea {
    Q_OBJECT

public:
    explicit TrialParentalCommands(QObject* parent = nullptr);
    ~TrialParentalCommands() override;

    void registerCommands(TrialCommandRegistry& registry) override;

    // The Parental screen parental-open made; none before it.
    ParentalControlScreenModel* screen() const { return m_screen; }

    // What the five tabs of a device's editor show, one line each.
    static QStringList tabLines(const ChildDeviceControlViewModel& device);

private:
    QCoro::Task<> open(int line, std::function<void()> done);
    QCoro::Task<> select(int line, QString childName, std::function<void()> done);
    // Prints the children and the selected device's tabs.
    void show(int line);
    // Whether the open screen's list and selected editor have ended their loads.
    bool hasSettled() const;
    // Runs `then` once they have (at once when they already have).
    void whenSettled(std::function<void()> then);
    QCoro::Task<> blockApp(int line, QStringList arguments, std::function<void()> done);
    QCoro::Task<> limit(int line, QStringList arguments, std::function<void()> done);
    QCoro::Task<> switchFeature(int line, QStringList arguments, std::function<void()> done);
    // The selected device's editor, or none with a line saying why.
    ChildDeviceControlViewModel* editor(int line) const;
    // The editor's message of the last step: its error, else its success text.
    static std::optional<QString> message(const ChildDeviceControlViewModel& device);
    // Prints that message (or `said`) and the tabs, and clears the editor's messages.
    static void report(ChildDeviceControlViewModel& device, std::optional<QString> said = std::nullopt);

    QPointer<ParentalControlScreenModel> m_screen;
};
