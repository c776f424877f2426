#include "profile/TrialProfileCommands.h"

#include "profile/ProfileRowActions.h"
#include "profile/ProfileViewModel.h"
#include "ui-kit/AppAppearance.h"
#include "ui-kit/LanguageEnum.h"
#include "ui-kit/LanguageManager.h"

#include "platform/Console.h"

#include <QQmlComponent>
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
    if (rows.pinGate()->isAsking()) {
        rows.pinGate()->cancel();
        return QStringLiteral("Delete account: the PIN is asked first");
    }
    return QStringLiteral("Delete account: the deletion page opens");
}

QString TrialProfileCommands::openReferral()
{
    if (m_reach.openReferralProgram) {
        QObject* screen = m_reach.openReferralProgram();
        return screen ? screen->objectName() : QString();
    }
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/VeskRuzav/Profile/ReferralProgramView.qml")));
    std::unique_ptr<QObject> screen(component.create());
    return screen ? screen->objectName() : QString();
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
            consoleLine(QStringLiteral("Language: %1").arg(manager->selectedLanguage()));
        },
        [](const QString&, const QStringList& arguments) -> std::optional<QString> {
            for (const LanguageEnum& language : LanguageEnum::allCases()) {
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
            AppAppearance::save(*AppAppearance::fromRawValue(arguments[0]));
            consoleLine(QStringLiteral("Appearance: %1").arg(AppAppearance::current().rawValue()));
        },
        [](const QString&, const QStringList& arguments) -> std::optional<QString> {
            if (AppAppearance::fromRawValue(arguments[0]))
                return std::nullopt;
            return QStringLiteral("the appearance is system, light or dark");
        });

    registry.add(QStringLiteral("referral-open"), {0, 0}, QStringLiteral("opens the referral programme screen"),
                 [this](int, const QString&, const QStringList&) {
                     const QString name = openReferral();
                     consoleLine(name.isEmpty() ? QStringLiteral("Referral programme: could not open")
                                                : QStringLiteral("Referral programme: opened %1").arg(name));
                 });

    registry.add(QStringLiteral("profile-delete-account"), {0, 0},
                 QStringLiteral("the \"Delete Account\" row (refused while uninstall protection is on)"),
                 [](int, const QString&, const QStringList&) { consoleLine(deleteAccountLine()); });
}
