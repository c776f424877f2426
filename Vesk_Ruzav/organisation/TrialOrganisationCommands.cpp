/*
 * Registers the organisation commands of a trial script and carries them out on the running
 * application's objects, which are looked up through `m_reach` when a command runs. Holding
 * commands receive a `done` callback and call it when the awaited check-in or answer has come, or
 * when they cannot start. The waits hang on signals of the check-in and of the site request panel.
 * Results go out as console lines.
 */
#include "organisation/TrialOrganisationCommands.h"

#include "account/DeviceRoleStore.h"
#include "account/OrgSyncService.h"
#include "backend/DeviceRole.h"
#include "organisation/OrgCheckIn.h"
#include "organisation/OrgEnrollClient.h"
#include "organisation/OrgRestrictionCache.h"
#include "organisation/OrgSiteRequests.h"
#include "organisation/OrganisationServices.h"
#include "organisation/SiteRequestPanel.h"

#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/Platform.h"

#include <QGuiApplication>
#include <QWindow>

using platform::consoleLine;

namespace {

// The switch has no default branch, so a compiler can warn when a new state lacks a text. The
// empty string is reached only by a value outside the listed states.
QString stateName(OrgSiteRequests::State state)
{
    switch (state) {
    case OrgSiteRequests::State::minted:
        return QStringLiteral("not asked");
    case OrgSiteRequests::State::panelOpen:
        return QStringLiteral("panel open");
    case OrgSiteRequests::State::sent:
        return QStringLiteral("sent, waiting");
    case OrgSiteRequests::State::approved:
        return QStringLiteral("approved");
    case OrgSiteRequests::State::declined:
        return QStringLiteral("declined");
    case OrgSiteRequests::State::done:
        return QStringLiteral("done");
    }
    return QString();
}

// Finds the panel by the object name of its window, which has to stay the same as the one looked
// for here. Hidden windows and windows whose "model" property holds another type are passed over;
// null means that no panel is open.
SiteRequestPanelModel* openPanel()
{
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->objectName() == QLatin1String("siteRequestPanel") && window->isVisible()) {
            if (auto* model = qobject_cast<SiteRequestPanelModel*>(window->property("model").value<QObject*>()))
                return model;
        }
    }
    return nullptr;
}

} // namespace

TrialOrganisationCommands::TrialOrganisationCommands(Reach reach, QObject* parent)
    : QObject(parent)
    , m_reach(std::move(reach))
{
}

TrialOrganisationCommands::~TrialOrganisationCommands() = default;

void TrialOrganisationCommands::registerCommands(TrialCommandRegistry& registry)
{
    // Asked at the start of each command rather than at registration, because the objects may not
    // exist while a script is only read. The handlers below use the platform and the organisation
    // without a further null check and depend on this one.
    const auto reachable = [this](int line) {
        if (m_reach.platform() && m_reach.organisation())
            return true;
        consoleLine(QStringLiteral("trial: line %1: no application to drive").arg(line));
        return false;
    };
    registry.addHolding(
        QStringLiteral("org-enrol"), {1, 1},
        QStringLiteral("<code>  enrols this Mac with an enrolment code (holds until the first check-in ends)"),
        [this, reachable](int line, const QString&, const QStringList& arguments, std::function<void()> done) {
            if (!reachable(line) || !m_reach.handOver()) {
                // Queued, so that `done` runs from the event loop after this handler has returned,
                // not from inside it.
                QMetaObject::invokeMethod(this, std::move(done), Qt::QueuedConnection);
                return;
            }
            enrol(arguments[0], std::move(done));
        });
    registry.addHolding(QStringLiteral("org-sync"), {0, 0},
                        QStringLiteral("a forced check-in; prints what it applied (holds until it ends)"),
                        [this, reachable](int line, const QString&, const QStringList&, std::function<void()> done) {
                            if (!reachable(line)) {
                                QMetaObject::invokeMethod(this, std::move(done), Qt::QueuedConnection);
                                return;
                            }
                            // The listener is connected before the check-in is requested; the
                            // other way round, a check-in that ended at once would be missed and
                            // the command would go on holding.
                            afterNextTick([this, done = std::move(done)] {
                                printApplied();
                                done();
                            });
                            m_reach.organisation()->checkIn->requestForcedTick();
                        });
    registry.add(QStringLiteral("org-status"), {0, 0},
                 QStringLiteral("prints the role, the device record and the restrictions in force"),
                 [this, reachable](int line, const QString&, const QStringList&) {
                     if (reachable(line))
                         printStatus();
                 });
    registry.addHolding(
        QStringLiteral("site-request-send"), {0, -1},
        QStringLiteral("[<reason>…]  the open site request panel sends its request (holds until the answer)"),
        [this, reachable](int line, const QString&, const QStringList& arguments, std::function<void()> done) {
            if (!reachable(line)) {
                QMetaObject::invokeMethod(this, std::move(done), Qt::QueuedConnection);
                return;
            }
            // The words are joined with one space each, so a command without arguments sends an
            // empty reason.
            sendRequest(line, arguments.join(QLatin1Char(' ')), std::move(done));
        });
    registry.add(QStringLiteral("site-requests"), {0, 0},
                 QStringLiteral("prints the site requests this Mac has made and their states"),
                 [this, reachable](int line, const QString&, const QStringList&) {
                     if (reachable(line))
                         printRequests();
                 });
}

// A coroutine: `code` is taken by value because the caller's string may be gone by the time the
// awaited calls continue. The caller has already checked that the platform and the hand-over
// exist.
QCoro::Task<> TrialOrganisationCommands::enrol(QString code, std::function<void()> done)
{
    QPointer<TrialOrganisationCommands> self(this);
    platform::Platform& platform = *m_reach.platform();
    OrgEnrollClient client(platform.clock());
    const OrgEnrollOutcome<OrgEnrolment> outcome =
        co_await enrolThisMac(client, *m_reach.handOver(), code, QStringLiteral("Trial User"), m_reach.uniqueDeviceId(),
                              QStringLiteral("Trial Mac"), QStringLiteral("1.0"));
    // This object can be destroyed while the enrolment is awaited; from here on members may be
    // touched only if it is still there.
    if (!self)
        co_return;
    if (const OrgEnrolment* enrolment = outcome.payload()) {
        consoleLine(QStringLiteral("Organisation: enrolled in %1 (device record %2)")
                        .arg(enrolment->preview.orgName, enrolment->redeemed.device.id));
        OrganisationServices* organisation = m_reach.organisation();
        // If a check-in is already running after the enrolment, its end is awaited so that the
        // printed restrictions include what it brought. Otherwise the cache is printed as it
        // stands.
        if (organisation && organisation->checkIn->isTicking()) {
            afterNextTick([this, done = std::move(done)] {
                printApplied();
                done();
            });
            // `done` has been moved into the listener, so falling through to the call at the end
            // would use an emptied function.
            co_return;
        }
        printApplied();
    } else {
        consoleLine(QStringLiteral("Organisation: enrolment failed: %1").arg(orgEnrollErrorText(*outcome.error())));
    }
    done();
}

// Runs `then` once, at the next end of a check-in, whether that one is already running or is yet
// to start. The organisation must exist. With `this` as the context, the wait lapses when this
// object is destroyed.
void TrialOrganisationCommands::afterNextTick(std::function<void()> then)
{
    OrganisationServices* organisation = m_reach.organisation();
    // The connection is shared with its own handler, which needs the handle to disconnect itself
    // but is created before connect() returns it.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(organisation->checkIn.get(), &OrgCheckIn::tickFinished, this, [connection, then] {
        // Disconnected first, so that a check-in set off by `then` cannot call it again.
        QObject::disconnect(*connection);
        then();
    });
}

void TrialOrganisationCommands::sendRequest(int line, const QString& reason, std::function<void()> done)
{
    SiteRequestPanelModel* panel = openPanel();
    if (!panel) {
        consoleLine(QStringLiteral("trial: line %1: no site request panel is open").arg(line));
        QMetaObject::invokeMethod(this, std::move(done), Qt::QueuedConnection);
        return;
    }
    // Copied now, because the report may be printed after the panel is gone.
    const QString host = panel->host();
    panel->setText(reason);
    // The answer ends the send (sending goes off); a sent request also closes the panel.
    auto reported = std::make_shared<bool>(false);
    // Both connections below hold a copy of this function. The shared flag lets only the first
    // call through, so the script's `done` runs once even when the send ends and the panel is then
    // destroyed.
    auto report = [host, panel = QPointer<SiteRequestPanelModel>(panel), done, reported]() {
        if (*reported)
            return;
        *reported = true;
        if (panel && panel->failure())
            consoleLine(QStringLiteral("Site request: %1 not sent: %2").arg(host, panel->failureText()));
        else
            consoleLine(QStringLiteral("Site request: sent for %1").arg(host));
        done();
    };
    // Connected before send(), so an answer that arrives during that call is seen. The signal also
    // comes when sending goes on, which the check of sending() filters out.
    connect(panel, &SiteRequestPanelModel::sendingChanged, this, [panel = QPointer<SiteRequestPanelModel>(panel), report] {
        if (!panel || !panel->sending())
            report();
    });
    // Covers a panel that goes away before its end of sending was seen. The QPointer is already
    // null at that moment, so the line reads "sent".
    connect(panel, &QObject::destroyed, this, report);
    panel->send();
}

// Prints from the restriction cache and fetches nothing, so callers wait for a check-in first when
// they want fresh values. With no feature enabled and one item the line ends in "none [<type>
// <value>]"; without items the brackets are left out.
void TrialOrganisationCommands::printApplied()
{
    const OrgRestrictionCache& cache = *m_reach.organisation()->restrictionCache;
    const QStringList features = OrgRestrictionCache::enabledFeatureIds(cache.restrictions());
    QStringList items;
    for (const Restriction& restriction : cache.restrictions()) {
        if (restriction.isEnable == false)
            continue;
        for (const RestrictedItem& item : restriction.restrictedItems)
            items << QStringLiteral("%1 %2").arg(restrictedItemTypeRawValue(item.type), item.value);
    }
    consoleLine(QStringLiteral("Organisation: %1 restrictions in force: %2%3")
                    .arg(cache.restrictions().size())
                    .arg(features.isEmpty() ? QStringLiteral("none") : features.join(QStringLiteral(", ")))
                    .arg(items.isEmpty() ? QString() : QStringLiteral(" [%1]").arg(items.join(QStringLiteral(", ")))));
}

void TrialOrganisationCommands::printStatus()
{
    platform::Platform& platform = *m_reach.platform();
    // The role and the record are read from the keychain through objects built for this one call,
    // not from the running services.
    const DeviceRole role = DeviceRoleStore(platform.keychain()).current();
    const std::optional<QString> record = OrgSyncService(platform.keychain(), platform.standardDefaults()).deviceRecordId();
    consoleLine(QStringLiteral("Organisation: role %1, device record %2")
                    .arg(deviceRoleRawValue(role), record.value_or(QStringLiteral("none"))));
    printApplied();
}

void TrialOrganisationCommands::printRequests()
{
    // A reference into the live table, used only within this call.
    const OrgSiteRequests::Table& table = m_reach.organisation()->siteRequests->table();
    if (table.byHost.isEmpty()) {
        consoleLine(QStringLiteral("Site requests: none"));
        return;
    }
    for (const OrgSiteRequests::Entry& entry : table.byHost)
        consoleLine(QStringLiteral("Site request: %1 %2").arg(entry.host, stateName(entry.state)));
}
