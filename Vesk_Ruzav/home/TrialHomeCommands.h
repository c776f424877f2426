#pragma once

#include "platform/TrialCommands.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <functional>
#include <optional>

class HomeModel;
namespace platform {
class Platform;
}

// The home screen's commands of a trial run:
//
//   home                          prints the home screen's cards, row by row, as the role shows them
//   guard-switch <id> on|off      the user opens the guard's group card and flips its switch
//   level none|strong|moderate|weak
//                                 the user opens the Safe Internet card's level choice and picks a level
//   dns-settings on|off           the user switches the DNS filter on or off in System Settings
//
// The home screen's own model is used when the window shows it; otherwise the run keeps one of its own,
// standing for the page.
class TrialHomeCommands : public QObject, public TrialCommandArea {
    Q_OBJECT
public:
    // What the commands reach in the application the run drives now (none while a script is only read):
    // its platform, and the object of that name in its window (the home screen, when it shows).
    struct Reach {
        std::function<platform::Platform*()> platform;
        std::function<QObject*(const QString& objectName)> sceneObject;
    };
    explicit TrialHomeCommands(Reach reach, QObject* parent = nullptr);
    ~TrialHomeCommands() override;

    void registerCommands(TrialCommandRegistry& registry) override;
    // Follows a started application (again after each restart).
    void attach() override;

private:
    static std::optional<QString> checkArguments(const QString& command, const QStringList& arguments);
    // Runs one of the commands above.
    void run(int line, const QString& command, const QStringList& arguments);
    HomeModel& home();
    void follow(HomeModel& model);
    void printHome();

    Reach m_reach;
    std::unique_ptr<HomeModel> m_ownHome;
    QPointer<HomeModel> m_followed;
    QString m_lastDnsLine;
};
