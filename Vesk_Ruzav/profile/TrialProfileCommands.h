#pragma once

#include "platform/TrialCommands.h"

#include <QObject>

#include <functional>
#include <memory>

// The profile's commands of a trial run, each printing one line:
//
//   profile-open                          what the profile shows: the account, the role and the rows
//   profile-language <code>               chooses a language as the language sheet does
//   profile-appearance <system|light|dark> chooses an appearance as the appearance sheet does
//   referral-open                         opens the referral programme screen and prints its state once
//                                         its record has loaded (never the code or the amounts)
//   profile-delete-account                the "Delete Account" row: refused while uninstall protection is on
//
// They act through the screens' own models over the environments the profile's services installed.
class QQmlEngine;

class TrialProfileCommands : public QObject, public TrialCommandArea {
    Q_OBJECT

public:
    struct Reach {
        // Opens the referral programme screen in the running application and answers it (null when
        // it could not); empty: the screen is made on its own.
        std::function<QObject*()> openReferralProgram;
    };

    explicit TrialProfileCommands(Reach reach = {}, QObject* parent = nullptr);
    ~TrialProfileCommands() override;

    void registerCommands(TrialCommandRegistry& registry) override;

    // The lines the commands print.
    static QString profileLine();
    static QString deleteAccountLine();

private:
    // The referral programme screen, opened in the application or made here (kept until the next one).
    QObject* openReferral();
    // Prints the screen's state once its record has loaded (or after ten seconds), then lets the script go on.
    void reportReferral(QObject* screen, std::function<void()> done);

    Reach m_reach;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QObject> m_ownScreen;
};
