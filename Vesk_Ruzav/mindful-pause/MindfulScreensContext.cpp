/*
 * Holds the objects and functions that the mindful-pause screens work with, and composes the short
 * texts they show. Role questions go to m_roleState, names and icons to PausedApp with the
 * installed applications, and the time to the injected clock. Those objects are held by reference
 * or bare pointer, so they have to outlive the context. The functions in MindfulScreenTexts keep
 * no state: figures or keys go in, and display text comes out.
 */
#include "mindful-pause/MindfulScreensContext.h"

#include "mindful-pause/MindfulPauseCoordinator.h"

#include "mindful-pause/MindfulPauseSetupModel.h"

#include "account/DeviceRoleState.h"
#include "blocking/AppIconImage.h"
#include "blocking/InstalledApps.h"
#include "platform/Clock.h"
#include "ui-kit/DisplayFormat.h"
#include "ui-kit/Localization.h"
#include "watchers/WebMindfulPause.h"

#include <QPointer>

namespace {
MindfulScreensContext* sharedContext = nullptr;
}

MindfulScreensContext::MindfulScreensContext(Core core, platform::Defaults& standardDefaults,
                                             platform::NotificationCenter& defaultCenter, const platform::Clock& clock,
                                             const OrgMindfulPause& org, InstalledApps& installedApps,
                                             DeviceRoleState* roleState)
    : m_core(std::move(core))
    , m_defaults(standardDefaults)
    , m_defaultCenter(defaultCenter)
    , m_clock(clock)
    , m_org(org)
    , m_installedApps(installedApps)
    , m_roleState(roleState)
{
}

MindfulScreensContext* MindfulScreensContext::shared()
{
    return sharedContext;
}

void MindfulScreensContext::setShared(MindfulScreensContext* instance)
{
    // Stored as a bare pointer without taking ownership, so the owner has to pass nullptr here
    // before it destroys the instance.
    sharedContext = instance;
}

bool MindfulScreensContext::canChangeSettings() const
{
    // Without a role state the settings are open, while isParentUnlocked() and isFamilyChild()
    // both answer false.
    return !m_roleState || m_roleState->canChangeSettings();
}

bool MindfulScreensContext::isParentUnlocked() const
{
    return m_roleState && m_roleState->isParentUnlocked();
}

bool MindfulScreensContext::isFamilyChild() const
{
    return m_roleState && m_roleState->role() == DeviceRole::familyChild;
}

QString MindfulScreensContext::displayName(const QString& key) const
{
    return PausedApp{key}.displayName(m_installedApps);
}

QString MindfulScreensContext::iconPath(const QString& key) const
{
    return PausedApp{key}.iconPath(m_installedApps).value_or(QString());
}

QString MindfulScreensContext::iconUrl(const QString& key) const
{
    return appicon::url(PausedApp{key}.iconPath(m_installedApps)).toString();
}

double MindfulScreensContext::nowSeconds() const
{
    // Dividing by 1000.0 keeps the fraction: 1500 ms gives 1.5.
    return m_clock.now().toMSecsSinceEpoch() / 1000.0;
}

namespace MindfulScreenTexts {

QString pauseSecondsText(qint64 seconds)
{
    using DisplayFormat::Unit;
    const QLocale locale = DisplayFormat::displayLocale();
    if (seconds < 60)
        return DisplayFormat::unit(Unit::seconds, seconds, locale);
    // Whole minutes leave out the seconds part, so 120 has one unit and 150 has two (2 and 30).
    // Hours are not split off: 3600 becomes 60 minutes.
    if (seconds % 60 == 0)
        return DisplayFormat::unit(Unit::minutes, seconds / 60, locale);
    return DisplayFormat::joined({{Unit::minutes, seconds / 60}, {Unit::seconds, seconds % 60}}, locale);
}

QString percentText(int letGo, int triggered)
{
    if (triggered <= 0)
        return {};
    // The fraction is dropped, not rounded: 2 of 3 reads 66%.
    return DisplayFormat::percent(qint64(double(letGo) / double(triggered) * 100.0));
}

bool isSteady(int letGo, int triggered)
{
    // The first test also keeps the division away from zero.
    return triggered < 1 || double(letGo) / double(triggered) >= MindfulPauseRate::steadyRate;
}

QString timesText(qint64 count)
{
    return DisplayFormat::count(count) + QChar(0x00D7);
}

QString localizedWith(const QString& key, const QStringList& values)
{
    QString text = appLocalized(key);
    // Each round fills the leftmost placeholder of either kind: "%@ of %lld" with "A" and "3"
    // becomes "A of %lld", then "A of 3".
    for (const QString& value : values) {
        const qsizetype at = text.indexOf(QLatin1Char('%'));
        qsizetype end = -1;
        for (const char* placeholder : {"%lld", "%@"}) {
            const qsizetype found = text.indexOf(QLatin1String(placeholder));
            if (found >= 0 && (end < 0 || found < end))
                end = found;
        }
        // Values left over once the placeholders run out are ignored; with too few values, the
        // remaining placeholders stay in the text.
        if (at < 0 || end < 0)
            break;
        const qsizetype length = text.mid(end).startsWith(QLatin1String("%lld")) ? 4 : 2;
        text.replace(end, length, value);
    }
    return text;
}

QString minutesText(qint64 minutes)
{
    return DisplayFormat::withLocaleDigits(MindfulPauseCoordinator::durationLabel(int(minutes)));
}

} // namespace MindfulScreenTexts

std::unique_ptr<MindfulPauseSetupModel> MindfulScreensContext::makeSetupModel() const
{
    return m_setupModelFactory ? m_setupModelFactory() : nullptr;
}
