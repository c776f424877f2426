/*
 * Supplies the wording, the steps and the button action of a page about switching the DNS filter
 * on or off; one mode flag picks between the two versions. The button throws the environment's
 * switch when there is one and otherwise tries the desktop's network settings. A refusal can come
 * back later and becomes a text the page shows, unless the mode has changed by then. Each model
 * copies the environment when it is built, so the shared one has to be installed first.
 */
#include "home/HomeHowToActivateModel.h"

#include "platform/DaemonDnsSettingsWire.h"

#include <QPointer>
#include <QVariantMap>

namespace {

// Built on the first call, so it exists whether setEnvironment or a constructor gets here first.
// Left unset it is empty, and openSettings then ends in the missing service's text.
HomeHowToActivateEnvironment& sharedHomeHowToActivateModelEnvironment()
{
    static HomeHowToActivateEnvironment environment;
    return environment;
}

} // namespace

HomeHowToActivateModel::HomeHowToActivateModel(QObject* parent)
    : HomeHowToActivateModel(sharedHomeHowToActivateModelEnvironment(), parent)
{
}

HomeHowToActivateModel::HomeHowToActivateModel(HomeHowToActivateEnvironment environment, QObject* parent)
    : QObject(parent)
    , m_env(std::move(environment))
{
}

void HomeHowToActivateModel::setEnvironment(HomeHowToActivateEnvironment environment)
{
    sharedHomeHowToActivateModelEnvironment() = std::move(environment);
}

// The flag changes before the signal, so bindings that read the title and steps again see the new
// mode. A refusal belongs to the mode it was given in and is dropped with it.
void HomeHowToActivateModel::setActivate(bool activate)
{
    if (activate == m_isActivate)
        return;
    m_isActivate = activate;
    emit isActivateChanged();
    setSwitchFailure({});
}

void HomeHowToActivateModel::setSwitchFailure(const QString& text)
{
    if (text == m_switchFailure)
        return;
    m_switchFailure = text;
    emit switchFailureChanged();
}

// A code counts only together with its domain: the same number from another domain gets the
// general text.
QString HomeHowToActivateModel::failureText(const platform::DnsSettingsError& refusal)
{
    namespace wire = platform::dnsWire;
    if (refusal.domain == QLatin1String(wire::serviceDomain) && refusal.code == wire::levelLocked)
        return QString::fromLatin1(lockedText);
    if (refusal.domain == QLatin1String(wire::serviceDomain)
        && (refusal.code == wire::serviceUnavailable || refusal.code == wire::peerRefused))
        return QString::fromLatin1(noServiceText);
    return QString::fromLatin1(switchFailedText);
}

QString HomeHowToActivateModel::title() const
{
    return m_isActivate ? QStringLiteral("How To Activate") : QStringLiteral("How To Deactivate");
}

QString HomeHowToActivateModel::subtitle() const
{
    return m_isActivate ? QStringLiteral("On this computer, %1 turns its filter on for you")
                        : QStringLiteral("On this computer, %1 turns its filter off for you");
}

QString HomeHowToActivateModel::appName() const
{
    if (m_env.displayName && !m_env.displayName->isEmpty())
        return *m_env.displayName;
    return QString::fromLatin1(fallbackAppName);
}

QList<HomeHowToActivateModel::Step> HomeHowToActivateModel::tutorialSteps() const
{
    return {
        {1, QStringLiteral("Press the button below"), false, QStringLiteral("dns_step_1")},
        {2, QStringLiteral("Wait while \"%1\" switches its filter"), true, QStringLiteral("dns_step_2_status")},
        {3,
         m_isActivate ? QStringLiteral("The filter reads \"Enabled\"") : QStringLiteral("The filter reads \"Disabled\""),
         false, QStringLiteral("dns_step_3_choice")},
    };
}

QVariantList HomeHowToActivateModel::steps() const
{
    const QList<Step> all = tutorialSteps();
    QVariantList list;
    for (const Step& step : all) {
        // Ids have to run from 1 without gaps, because the connector test compares them with the
        // list's size: of three steps, 1 and 2 get a line and 3 does not. The number is padded to
        // two digits, so id 2 reads "02".
        list << QVariantMap{{QStringLiteral("id"), step.id},
                            {QStringLiteral("number"), QStringLiteral("%1").arg(step.id, 2, 10, QLatin1Char('0'))},
                            {QStringLiteral("title"), step.title},
                            {QStringLiteral("takesName"), step.takesName},
                            {QStringLiteral("image"), step.image},
                            // The last step has no line down to a next one.
                            {QStringLiteral("hasConnector"), step.id != all.size()}};
    }
    return list;
}

void HomeHowToActivateModel::openSettings()
{
    if (m_env.switchConfiguration) {
        setSwitchFailure({});
        // The answer may come after this model is destroyed; the pointer is then null and the
        // answer is dropped.
        QPointer<HomeHowToActivateModel> self(this);
        const bool on = m_isActivate;
        m_env.switchConfiguration(on, [self, on](std::optional<platform::DnsSettingsError> refusal) {
            // An answer for the page's other mode is stale.
            if (!self || self->m_isActivate != on)
                return;
            if (refusal) {
                self->m_logger.log(LogLevel::error, QStringLiteral("could not switch the DNS configuration %1: %2")
                                                        .arg(on ? "on" : "off", refusal->localizedDescription));
            }
            // Success passes an empty text, which leaves no failure on the page.
            self->setSwitchFailure(refusal ? failureText(*refusal) : QString());
        });
        return;
    }
    setSwitchFailure({});
    if (m_env.desktopSettings && m_env.desktopSettings->open(platform::DesktopSettingsPage::network))
        return;
    // Neither the service's switch nor the desktop's settings are there to turn the filter on.
    m_logger.log(LogLevel::error, QString::fromLatin1(settingsFailedMessage));
    setSwitchFailure(QString::fromLatin1(noServiceText));
}
