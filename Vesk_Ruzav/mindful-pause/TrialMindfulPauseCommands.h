#pragma once

#include "platform/TrialCommands.h"

#include "platform/Accessibility.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <functional>
#include <optional>

class MindfulPauseServices;
namespace platform {
class Platform;
class Timer;
}

// The mindful pause's commands of a trial run:
//
//   guard <key>                    the user guards an application (its identifier) or a site ("web:"
//                                  and the domain)
//   browser <identifier>           a browser starts and comes to the front, with an address field
//   browse <url>                   the browser's tab shows <url> (as if typed)
//   tab                            prints what the tab shows (the pause page as its items)
//
// The browser loads what the application writes into its address field, as a real one does when the
// field is confirmed; the address it was sent to is printed as it happens.
//   pause-page letgo|continue      the pause page's two ways out: "continue" loads the address the user
//                                  asked for, "letgo" takes the tab to a page outside the guarded site
//   shield-page ask|close          a click on the shield page's "Ask" or "Close": the page adds its answer
//                                  (askgo or close, with the time) to its own address, as it does in a
//                                  browser
//   pause                          prints the pause window's state
//   pause-answer letgo|continue    the user answers the pause window (continue only once its countdown
//                                  has run: "skip" the seconds first)
//   mindful                        prints what the mindful-pause screen and its summary show
class TrialMindfulPauseCommands : public QObject, public TrialCommandArea {
    Q_OBJECT
public:
    // What the commands reach in the application the run drives now (each none while a script is only
    // read).
    struct Reach {
        std::function<platform::Platform*()> platform;
        std::function<MindfulPauseServices*()> pause;
    };
    explicit TrialMindfulPauseCommands(Reach reach, QObject* parent = nullptr);
    ~TrialMindfulPauseCommands() override;

    void registerCommands(TrialCommandRegistry& registry) override;
    // Follows a started application (again after each restart).
    void attach() override;

private:
    static std::optional<QString> checkArguments(const QString& command, const QStringList& arguments);
    // Runs one of the commands above.
    void run(int line, const QString& command, const QStringList& arguments);
    struct Browser {
        qint64 pid = 0;
        platform::AXElement field;
        platform::AXElement web;
    };
    void show(const QString& address);
    // Loads an address the application wrote into the field; true when there was one.
    bool followField();
    void printTab();
    void printPause();
    void printScreens();

    Reach m_reach;
    std::optional<Browser> m_browser;
    QString m_shown;
    std::unique_ptr<platform::Timer> m_follow;
};
