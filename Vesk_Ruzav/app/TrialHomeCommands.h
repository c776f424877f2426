#pragma once

#include "app/TrialCommands.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class HomeModel;
class VeskRuzavMacApp;

// The home screen's and the usage reports' commands of a trial run:
//
//   home                          prints the home screen's cards, row by row, as the role shows them
//   guard-switch <id> on|off      the user opens the guard's group card and flips its switch
//   level none|strong|moderate|weak
//                                 the user opens the Safe Internet card's level choice and picks a level
//   dns-settings on|off           the user switches the DNS filter on or off in System Settings
//   report day|week|month [<days back>]
//                                 the analytics tab shows the report of today's day, week or month (or
//                                 of the day that many days back, and its week or month); prints it
//
// The home screen's own model is used when the window shows it; otherwise the run keeps one of its own,
// standing for the page.
class TrialHomeCommands : public QObject, public TrialCommandArea {
    Q_OBJECT
public:
    explicit TrialHomeCommands(QObject* parent = nullptr);
    ~TrialHomeCommands() override;

    void registerCommands(TrialCommandRegistry& registry) override;
    // Follows a started application (again after each restart).
    void attach(VeskRuzavMacApp& app) override;

private:
    static std::optional<QString> checkArguments(const QString& command, const QStringList& arguments);
    // Runs one of the commands above.
    void run(int line, const QString& command, const QStringList& arguments);
    HomeModel& home();
    void follow(HomeModel& model);
    void printHome();
    void printReport(const QString& period, int daysBack);

    VeskRuzavMacApp* m_app = nullptr;
    std::unique_ptr<HomeModel> m_ownHome;
    QPointer<HomeModel> m_followed;
    QString m_lastDnsLine;
};
