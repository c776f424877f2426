#include "parental/TrialParentalCommands.h"

#include "backend/ParentalFeatureCatalog.h"
#include "lock/PinGate.h"
#include "parental/ChildDeviceControlViewModel.h"
#include "parental/ParentalControlScreenModel.h"
#include "parental/TrialLater.h"
#include "platform/Console.h"

#include <QTimer>

#include <memory>

using platform::consoleLine;

namespace {

const QStringList securityFeatures{QStringLiteral("dns_change_prevention"), QStringLiteral("uninstall_prevention"),
                                   QStringLiteral("risky_word_block"), QStringLiteral("disable_emergency_pause")};

QString onOff(bool on) { return on ? QStringLiteral("on") : QStringLiteral("off"); }

// The features of `ids` that are on, or "none".
QString onesOn(const ChildDeviceControlViewModel& device, const QStringList& ids)
{
    QStringList on;
    for (const QString& id : ids) {
        if (device.isFeatureEnabled(id))
            on << id;
    }
    return on.isEmpty() ? QStringLiteral("none") : on.join(QStringLiteral(", "));
}

QString itemText(const RestrictedItem& item)
{
    QString text = item.value;
    if (item.isUsageLimit())
        return text + QLatin1Char(' ') + ChildDeviceControlViewModel::formatLimitDuration(*item.duration)
            + QStringLiteral("/day");
    text += QStringLiteral(" (") + (item.blockingMode ? blockingModeRawValue(*item.blockingMode) : QStringLiteral("blocked"));
    if (item.blockingMode == BlockingMode::quick && item.duration)
        text += QStringLiteral(" %1 min").arg(*item.duration);
    return text + QLatin1Char(')');
}

} // namespace

TrialParentalCommands::TrialParentalCommands(QObject* parent)
    : QObject(parent)
{
}

TrialParentalCommands::~TrialParentalCommands() = default;

void TrialParentalCommands::registerCommands(TrialCommandRegistry& registry)
{
    registry.addHolding(QStringLiteral("parental-open"), {0, 0}, QStringLiteral("the Parental screen appears"),
                        [this](int line, const QString&, const QStringList&, std::function<void()> done) {
                            open(line, std::move(done));
                        });
    registry.addHolding(QStringLiteral("parental-select"), {1, 1}, QStringLiteral("<child name> selects that child's device"),
                        [this](int line, const QString&, const QStringList& arguments, std::function<void()> done) {
                            select(line, arguments.first(), std::move(done));
                        });
    registry.addHolding(
        QStringLiteral("parental-block-app"), {2, 3},
        QStringLiteral("<package> <QUICK|ALWAYS|SCHEDULE> [minutes] blocks an application of the selected device"),
        [this](int line, const QString&, const QStringList& arguments, std::function<void()> done) {
            blockApp(line, arguments, std::move(done));
        },
        [](const QString&, const QStringList& arguments) -> std::optional<QString> {
            if (!blockingModeFromRawValue(arguments.at(1)))
                return QStringLiteral("the mode is QUICK, ALWAYS or SCHEDULE");
            if (arguments.size() == 3 && arguments.at(2).toInt() <= 0)
                return QStringLiteral("the minutes are a whole number above 0");
            return std::nullopt;
        });
    registry.addHolding(
        QStringLiteral("parental-limit"), {2, 2}, QStringLiteral("<package> <minutes> sets a daily limit"),
        [this](int line, const QString&, const QStringList& arguments, std::function<void()> done) {
            limit(line, arguments, std::move(done));
        },
        [](const QString&, const QStringList& arguments) -> std::optional<QString> {
            if (arguments.at(1).toInt() <= 0)
                return QStringLiteral("the minutes are a whole number above 0");
            return std::nullopt;
        });
    registry.addHolding(
        QStringLiteral("parental-switch"), {2, 2}, QStringLiteral("<feature id> <on|off> switches a protection"),
        [this](int line, const QString&, const QStringList& arguments, std::function<void()> done) {
            switchFeature(line, arguments, std::move(done));
        },
        [](const QString&, const QStringList& arguments) -> std::optional<QString> {
            if (!ParentalFeatureCatalog::feature(arguments.at(0)))
                return QStringLiteral("no such protection: ") + arguments.at(0);
            if (arguments.at(1) != QLatin1String("on") && arguments.at(1) != QLatin1String("off"))
                return QStringLiteral("the state is on or off");
            return std::nullopt;
        });
}

QStringList TrialParentalCommands::tabLines(const ChildDeviceControlViewModel& device)
{
    QStringList social;
    for (const FeatureConfig& feature : ParentalFeatureCatalog::all()) {
        if (feature.category == FeatureCategory::socialMedia)
            social << feature.featureId;
    }
    QStringList blocked;
    QStringList limits;
    for (const RestrictedItem& item : device.blockedApps())
        (item.isUsageLimit() ? limits : blocked) << itemText(item);
    const QStringList& sites = device.blockedUrls();
    return {
        QStringLiteral("Social: on: %1").arg(onesOn(device, social)),
        QStringLiteral("Apps: group block %1, app blocker %2, blocked: %3")
            .arg(onOff(device.isFeatureEnabled(QStringLiteral("group_block_social_media"))),
                 onOff(device.isFeatureEnabled(QLatin1String(ChildDeviceControlViewModel::appBlockerFeature))),
                 blocked.isEmpty() ? QStringLiteral("none") : blocked.join(QStringLiteral(", "))),
        QStringLiteral("Time: limits %1, %2")
            .arg(onOff(device.isFeatureEnabled(QLatin1String(ChildDeviceControlViewModel::usageLimitFeature))),
                 limits.isEmpty() ? QStringLiteral("no limits") : limits.join(QStringLiteral(", "))),
        QStringLiteral("Websites: %1, %2")
            .arg(onOff(device.isFeatureEnabled(QLatin1String(ChildDeviceControlViewModel::siteBlockerFeature))),
                 sites.isEmpty() ? QStringLiteral("no sites") : sites.join(QStringLiteral(", "))),
        QStringLiteral("Security: on: %1").arg(onesOn(device, securityFeatures)),
    };
}

std::optional<QString> TrialParentalCommands::message(const ChildDeviceControlViewModel& device)
{
    if (device.errorMessage())
        return device.errorMessage();
    return device.successMessage();
}

void TrialParentalCommands::report(ChildDeviceControlViewModel& device, std::optional<QString> said)
{
    if (!said)
        said = message(device);
    if (said)
        consoleLine(QStringLiteral("Parental: ") + *said);
    for (const QString& line : tabLines(device))
        consoleLine(line);
    device.clearMessages();
}

ChildDeviceControlViewModel* TrialParentalCommands::editor(int line) const
{
    ChildDeviceControlViewModel* device = m_screen ? m_screen->deviceViewModel() : nullptr;
    if (!device)
        consoleLine(QStringLiteral("trial: line %1: no child device is selected (parental-open first)").arg(line));
    return device;
}

QCoro::Task<> TrialParentalCommands::open(int line, std::function<void()> done)
{
    QPointer<TrialParentalCommands> self(this);
    // A screen already open stays as it is (it follows a sign-in by itself); otherwise it appears now.
    if (!m_screen) {
        m_screen = new ParentalControlScreenModel(this);
        co_await m_screen->showing();
        if (!self)
            co_return;
    }
    whenSettled([this, line, done] {
        show(line);
        later(done);
    });
}

bool TrialParentalCommands::hasSettled() const
{
    if (!m_screen || !m_screen->isSignedIn())
        return true;
    if (m_screen->isBusy() || m_screen->content() == QLatin1String("loading"))
        return false;
    // The screen loads an editor it selects on a later turn: until that load has ended the editor shows
    // nothing yet.
    const ChildDeviceControlViewModel* device = m_screen->deviceViewModel();
    return !device || device->hasLoadedRestrictions() || device->errorMessage();
}

void TrialParentalCommands::whenSettled(std::function<void()> then)
{
    // What the screen shows once its own loads have ended; a load of the trial's own would race with them.
    if (hasSettled()) {
        then();
        return;
    }
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(m_screen.data(), &ParentalControlScreenModel::stateChanged, this, [this, connection, then] {
        if (!hasSettled())
            return;
        disconnect(*connection);
        // Goes on once everyone has heard of the change.
        QTimer::singleShot(0, this, then);
    });
}

void TrialParentalCommands::show(int line)
{
    if (!m_screen) {
        consoleLine(QStringLiteral("trial: line %1: the Parental screen is not open (parental-open first)").arg(line));
        return;
    }
    if (!m_screen->isSignedIn()) {
        consoleLine(QStringLiteral("Parental: signed out; the screen invites to add a child"));
        return;
    }
    QStringList children;
    for (const ChildDevice& device : m_screen->childDevices())
        children << QStringLiteral("%1 (%2, %3)").arg(device.childUserName, device.deviceName,
                                                       deviceTypeRawValue(device.deviceType));
    consoleLine(QStringLiteral("Parental: %1 children: %2").arg(children.size()).arg(children.join(QStringLiteral(", "))));
    if (ChildDeviceControlViewModel* device = m_screen->deviceViewModel()) {
        consoleLine(QStringLiteral("Parental: selected %1").arg(device->device().childUserName));
        report(*device);
    }
}

QCoro::Task<> TrialParentalCommands::select(int line, QString childName, std::function<void()> done)
{
    QPointer<TrialParentalCommands> self(this);
    std::optional<ChildDevice> chosen;
    if (m_screen) {
        for (const ChildDevice& device : m_screen->childDevices()) {
            if (device.childUserName == childName) {
                chosen = device;
                break;
            }
        }
    }
    if (!chosen) {
        consoleLine(QStringLiteral("trial: line %1: no child named %2 is listed").arg(line).arg(childName));
        later(done);
        co_return;
    }
    m_screen->selectDevice(*chosen);
    whenSettled([this, childName, done] {
        if (ChildDeviceControlViewModel* device = m_screen ? m_screen->deviceViewModel() : nullptr) {
            consoleLine(QStringLiteral("Parental: selected %1").arg(childName));
            report(*device);
        }
        later(done);
    });
}

QCoro::Task<> TrialParentalCommands::blockApp(int line, QStringList arguments, std::function<void()> done)
{
    QPointer<TrialParentalCommands> self(this);
    QPointer<ChildDeviceControlViewModel> device(editor(line));
    if (device) {
        const BlockingMode mode = *blockingModeFromRawValue(arguments.at(1));
        const std::optional<qint64> minutes =
            arguments.size() == 3 ? std::optional<qint64>(arguments.at(2).toLongLong()) : std::nullopt;
        QCoro::Task<void> blocking = device->blockApp(arguments.at(0), mode, minutes);
        co_await std::move(blocking);
        if (!self)
            co_return;
        if (device)
            report(*device);
    }
    later(done);
}

QCoro::Task<> TrialParentalCommands::limit(int line, QStringList arguments, std::function<void()> done)
{
    QPointer<TrialParentalCommands> self(this);
    QPointer<ChildDeviceControlViewModel> device(editor(line));
    if (device) {
        QCoro::Task<void> limiting = device->updateUsageLimit(arguments.at(0), arguments.at(1).toLongLong());
        co_await std::move(limiting);
        if (!self)
            co_return;
        if (device)
            report(*device);
    }
    later(done);
}

QCoro::Task<> TrialParentalCommands::switchFeature(int line, QStringList arguments, std::function<void()> done)
{
    QPointer<TrialParentalCommands> self(this);
    QPointer<ChildDeviceControlViewModel> device(editor(line));
    if (!device) {
        later(done);
        co_return;
    }
    const QString featureId = arguments.at(0);
    const bool on = arguments.at(1) == QLatin1String("on");
    bool allowed = on;
    if (!on) {
        // Turning a protection off goes through the PIN, as the tabs' switches do.
        auto passed = std::make_shared<bool>(false);
        device->pinGate()->run([passed] { *passed = true; });
        if (device->pinGate()->isAsking()) {
            device->pinGate()->cancel();
            consoleLine(QStringLiteral("Parental: the PIN is asked before %1 is turned off").arg(featureId));
        }
        allowed = *passed;
    }
    if (allowed) {
        QCoro::Task<void> switching = featureId == QLatin1String(ChildDeviceControlViewModel::usageLimitFeature) && !on
                                          ? device->disableUsageLimits()
                                          : device->toggleFeature(featureId, on);
        co_await std::move(switching);
        if (!self)
            co_return;
        if (device) {
            // The tabs show the restrictions as stored: read them again after a switch.
            const std::optional<QString> said = message(*device);
            co_await device->loadRestrictions();
            if (!self)
                co_return;
            if (device)
                report(*device, said);
        }
    } else if (device) {
        report(*device);
    }
    later(done);
}
