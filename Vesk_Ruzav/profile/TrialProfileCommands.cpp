/*
 * Adds commands that let a trial run drive the profile's features and print what came of them on
 * the console. Most commands finish inside their handler. The referral command is a holding one:
 * openReferral supplies a screen, reportReferral polls its model until it leaves "loading" or the
 * wait runs out, and then `done` is queued to release the command. The language and appearance
 * commands also carry a check that returns none for an acceptable argument and the reason
 * otherwise.
 */
#include "profile/TrialProfileCommands.h"

#include "profile/ProfileRowActions.h"
#include "profile/ProfileViewModel.h"
#include "ui-kit/AppAppearance.h"
#include "ui-kit/LanguageEnum.h"
#include "ui-kit/LanguageManager.h"

#include "platform/Console.h"

#include <QPointer>
#include <QQmlComponent>
#include <QTimer>
#include <QQmlEngine>

#include <memory>

using platform::consoleLine;

namespace {

QString names(const QList<ProfileItem>& items)
{
    QStringList list;
    for (ProfileItem item : items)
        list << ProfileItems::name(item);
    return list.join(QStringLiteral(", "));
}

} // namespace

TrialProfileCommands::TrialProfileCommands(Reach reach, QObject* parent)
    : QObject(parent)
    , m_reach(std::move(reach))
{
}

TrialProfileCommands::~TrialProfileCommands() = default;

QString TrialProfileCommands::profileLine()
{
    // A fresh model for each call, so the line does not depend on a profile screen being open. The
    // values go into one arg call, which fills all places in a single pass; a "%1" inside a value
    // would stay as it is.
    const ProfileViewModel model;
    return QStringLiteral("Profile: %1, %2; Contact: %3; Others: %4")
        .arg(model.signedIn() ? QStringLiteral("signed in") : QStringLiteral("signed out"), model.role(),
             names(model.contactList()), names(model.otherList()));
}

QString TrialProfileCommands::deleteAccountLine()
{
    ProfileRowActions rows;
    if (!rows.activate(QStringLiteral("deleteAccount")))
        return QStringLiteral("Delete account: not offered on this Mac");
    if (rows.alert() == QLatin1String("uninstallBlocked"))
        return QStringLiteral("Delete account: refused (Uninstall Protection Active)");
    // Tested after the alert, so a refusal is reported as such. The question is withdrawn before
    // returning, and the command goes no further than learning that a PIN is wanted.
    if (rows.pinGate()->isAsking()) {
        rows.pinGate()->cancel();
        return QStringLiteral("Delete account: the PIN is asked first");
    }
    return QStringLiteral("Delete account: the deletion page opens");
}

QObject* TrialProfileCommands::openReferral()
{
    if (m_reach.openReferralProgram)
        return m_reach.openReferralProgram();
    // The old screen must go before its engine is replaced on the next line, because QML objects
    // must not outlive the engine that made them.
    m_ownScreen.reset();
    m_engine = std::make_unique<QQmlEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(m_engine.get(), QUrl(QStringLiteral("qrc:/qt/qml/VeskRuzav/Profile/ReferralProgramView.qml")));
    // A component that failed to load creates nothing, so the result can be null and the caller
    // has to test it. m_ownScreen owns the object; the returned pointer is only lent.
    m_ownScreen.reset(component.create());
    return m_ownScreen.get();
}

void TrialProfileCommands::reportReferral(QObject* screen, std::function<void()> done)
{
    // Becomes null when the model is destroyed during the wait, which report prints as "gone". A
    // screen without a "viewModel" property reads the same way.
    QPointer<QObject> model(screen->property("viewModel").value<QObject*>());
    auto reported = std::make_shared<bool>(false);
    const auto report = [this, model, reported, done] {
        if (*reported)
            return;
        QString line;
        if (!model) {
            line = QStringLiteral("gone");
        } else if (model->property("state").toString() == QLatin1String("loading")) {
            // Returns without setting the flag, so the next tick asks again.
            return;
        } else {
            // Reached by name through the meta-object system, as "state" is above: renaming either
            // in the model would not fail the build but would break this command.
            QMetaObject::invokeMethod(model, "stateLine", Q_RETURN_ARG(QString, line));
        }
        *reported = true;
        consoleLine(QStringLiteral("Referral programme: %1").arg(line));
        // Queued, so that `done` runs after the current handler has returned, even when the first
        // report already succeeds. With this object as context, the call is dropped if the object
        // is destroyed first.
        QMetaObject::invokeMethod(this, done, Qt::QueuedConnection);
    };
    // The trial's own wait, on the real clock: the record comes from a local server.
    auto* poll = new QTimer(this);
    poll->setInterval(100);
    // 100 ticks of 100 milliseconds make the ten seconds named in the message. The count is shared
    // because the lambda's own copies are const.
    auto deadline = std::make_shared<int>(100);
    connect(poll, &QTimer::timeout, this, [poll, report, reported, deadline, this, done] {
        report();
        // The report comes first and the count falls only if it gave no result, so the hundredth
        // tick still gets a last look before the wait is given up.
        if (*reported || --*deadline <= 0) {
            // Deleted later, since deleting the timer here would destroy the lambda while it is
            // running.
            poll->deleteLater();
            if (!*reported) {
                *reported = true;
                consoleLine(QStringLiteral("Referral programme: still loading after ten seconds"));
                QMetaObject::invokeMethod(this, done, Qt::QueuedConnection);
            }
        }
    });
    // A model already past "loading" is reported at once, and the timer is then never started.
    report();
    if (!*reported)
        poll->start();
}

void TrialProfileCommands::registerCommands(TrialCommandRegistry& registry)
{
    registry.add(QStringLiteral("profile-open"), {0, 0}, QStringLiteral("prints what the profile shows"),
                 [](int, const QString&, const QStringList&) { consoleLine(profileLine()); });

    registry.add(
        QStringLiteral("profile-language"), {1, 1}, QStringLiteral("<code>  chooses a language as the language sheet does"),
        [](int line, const QString&, const QStringList& arguments) {
            LanguageManager* manager = LanguageManager::shared();
            if (!manager) {
                consoleLine(QStringLiteral("trial: line %1: no application to drive").arg(line));
                return;
            }
            manager->setSelectedLanguage(LanguageEnum::fromIdentifier(arguments[0]).code());
            manager->applyLanguage();
            // Printed from the manager, not from the argument, so the line shows the choice that
            // actually took hold.
            consoleLine(QStringLiteral("Language: %1").arg(manager->selectedLanguage()));
        },
        [](const QString&, const QStringList& arguments) -> std::optional<QString> {
            for (const LanguageEnum& language : LanguageEnum::allCases()) {
                // An exact, case-sensitive match against the codes of the known languages.
                if (language.code() == arguments[0])
                    return std::nullopt;
            }
            return QStringLiteral("no interface language has the code \"%1\"").arg(arguments[0]);
        });

    registry.add(
        QStringLiteral("profile-appearance"), {1, 1},
        QStringLiteral("<system|light|dark>  chooses an appearance as the appearance sheet does"),
        [](int line, const QString&, const QStringList& arguments) {
            if (!ApplicationAppearance::shared()) {
                consoleLine(QStringLiteral("trial: line %1: no application to drive").arg(line));
                return;
            }
            // The dereference relies on the check below having accepted the argument; a value
            // outside the three would give an empty optional here.
            AppAppearance::save(*AppAppearance::fromRawValue(arguments[0]));
            consoleLine(QStringLiteral("Appearance: %1").arg(AppAppearance::current().rawValue()));
        },
        [](const QString&, const QStringList& arguments) -> std::optional<QString> {
            if (AppAppearance::fromRawValue(arguments[0]))
                return std::nullopt;
            return QStringLiteral("the appearance is system, light or dark");
        });

    registry.addHolding(QStringLiteral("referral-open"), {0, 0}, QStringLiteral("opens the referral programme screen"),
                        [this](int, const QString&, const QStringList&, std::function<void()> done) {
                            QObject* screen = openReferral();
                            if (!screen) {
                                consoleLine(QStringLiteral("Referral programme: could not open"));
                                // A screen that could not open must still release the holding
                                // command, so `done` is queued on this path too.
                                QMetaObject::invokeMethod(this, std::move(done), Qt::QueuedConnection);
                                return;
                            }
                            reportReferral(screen, std::move(done));
                        });

    registry.add(QStringLiteral("profile-delete-account"), {0, 0},
                 QStringLiteral("the \"Delete Account\" row (refused while uninstall protection is on)"),
                 [](int, const QString&, const QStringList&) { consoleLine(deleteAccountLine()); });
}
