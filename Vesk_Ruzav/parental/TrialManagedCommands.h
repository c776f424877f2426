#pragma once

#include "platform/TrialCommands.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class ManagedScreenContext;
struct ManagedRule;
class ParentalControlScreenModel;

// The managed-phone commands of a trial run on a parent's Mac, acting on the phone of the child that the
// Parental screen selected (parental-select first), through the screens' own models, each holding the
// script until it has ended:
//
//   managed-open                                 waits for the phone's record and prints what the device
//                                                screen shows, then its rules
//   managed-block-app <bundle id> <HH:MM> <HH:MM> <days>
//                                                blocks an app of the phone on a schedule; days are
//                                                "daily" or a list like "mon,tue,wed"
//   managed-limit <bundle id> <minutes>          gives an app of the phone a daily limit
//   managed-locate                               asks the phone for its position now and prints the
//                                                answering point, or that the phone did not answer
//   managed-rules                                prints each rule with its state now
class TrialManagedCommands : public QObject, public TrialCommandArea {
    Q_OBJECT

public:
    // `screen` gives the Parental screen the parental commands opened (none before parental-open).
    explicit TrialManagedCommands(std::function<ParentalControlScreenModel*()> screen, QObject* parent = nullptr);
    ~TrialManagedCommands() override;

    void registerCommands(TrialCommandRegistry& registry) override;

    // One line per rule of both kinds: its kind, values, schedule and state now.
    static QStringList ruleLines(const ManagedScreenContext& context);
    // What the device screen shows of the phone, in one line.
    static QString deviceLine(const ManagedScreenContext& context);

private:
    QCoro::Task<> open(int line, std::function<void()> done);
    QCoro::Task<> blockApp(int line, QStringList arguments, std::function<void()> done);
    QCoro::Task<> limit(int line, QStringList arguments, std::function<void()> done);
    QCoro::Task<> locate(int line, std::function<void()> done);
    // Saves a new app rule of the phone and prints `saidWhenSaved` (or why not) and the rules.
    QCoro::Task<> saveAppRule(int line, ManagedRule rule, QString saidWhenSaved, std::function<void()> done);
    // The selected managed phone's context, or none with a line saying why.
    ManagedScreenContext* context(int line) const;
    static void printRules(const ManagedScreenContext& context);

    std::function<ParentalControlScreenModel*()> m_screen;
};
