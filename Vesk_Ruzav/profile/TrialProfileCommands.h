#pragma once

#include "platform/TrialCommands.h"

#include <QObject>

#include <functional>

// The profile's commands of a trial run, each printing one line:
//
//   profile-open                          what the profile shows: the account, the role and the rows
//   profile-language <code>               chooses a language as the language sheet does
//   profile-appearance <system|light|dark> chooses an appearance as the appearance sheet does
//   referral-open                         opens the referral programme screen and names it
//   profile-delete-account                the "Delete Account" row: refused while uninstall protection is on
//
// They act through the screens' own models over the environments the profile's services installed.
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
    QString openReferral();

    Reach m_reach;
};
