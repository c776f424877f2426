/*
 * Derives a device card's symbol, platform text, last-seen age and battery values on request, from
 * the type set on it and the record held by the context's model. The only derived state it keeps
 * is `m_shownTimes`, a snapshot of the time-dependent values. A record change is passed on as
 * `changed`, and a repeating tick emits `changed` when those values differ from the snapshot.
 * Without a record the battery level is -1 and the ages are empty maps.
 */
#include "managed/ManagedDeviceCard.h"

#include "managed/ManagedDeviceModel.h"
#include "managed/ManagedDeviceScreen.h"
#include "managed/ManagedDeviceSheets.h"
#include "managed/ManagedScreenContext.h"
#include "platform/Clock.h"

ManagedDeviceCardModel::ManagedDeviceCardModel(ManagedScreenContext* context, QObject* parent)
    : QObject(parent)
    , m_context(context)
{
    Q_ASSERT(context);
    if (ManagedDeviceModel* devices = context->model())
        connect(devices, &ManagedDeviceModel::deviceChanged, this, &ManagedDeviceCardModel::changed);
    // Each `changed` renews the snapshot, so the next tick does not announce the same values
    // again.
    connect(this, &ManagedDeviceCardModel::changed, this, [this] { m_shownTimes = timeTexts(); });
    m_shownTimes = timeTexts();
    m_tick = context->clock().repeating(ManagedDeviceScreenModel::tickInterval, [this] { tick(); });
}

QVariantList ManagedDeviceCardModel::timeTexts() const
{
    // A getter whose result depends on the current time has to be listed here, or the tick will
    // not notice it. `batterySymbol` follows from the level.
    return {seen(), batteryLevel(), batteryAge()};
}

void ManagedDeviceCardModel::tick()
{
    // Only what time changed is announced; the record's own changes come with deviceChanged.
    if (timeTexts() != m_shownTimes)
        emit changed();
}

ManagedDeviceCardModel::~ManagedDeviceCardModel() = default;

void ManagedDeviceCardModel::setDeviceName(const QString& name)
{
    if (name == m_deviceName)
        return;
    m_deviceName = name;
    emit changed();
}

void ManagedDeviceCardModel::setDeviceType(const QString& type)
{
    if (type == m_deviceType)
        return;
    m_deviceType = type;
    emit changed();
}

const ManagedDevice* ManagedDeviceCardModel::record() const
{
    if (!m_context || !m_context->model() || !m_context->model()->record())
        return nullptr;
    return &*m_context->model()->record();
}

QString ManagedDeviceCardModel::symbol() const
{
    if (m_deviceType == QLatin1String("ANDROID") || m_deviceType == QLatin1String("IOS"))
        return QStringLiteral("iphone");
    if (m_deviceType == QLatin1String("WEB"))
        return QStringLiteral("globe");
    return QStringLiteral("desktopcomputer");
}

QString ManagedDeviceCardModel::platformText() const
{
    if (m_deviceType == QLatin1String("ANDROID"))
        return QStringLiteral("Android");
    if (m_deviceType == QLatin1String("IOS"))
        return QStringLiteral("iOS");
    if (m_deviceType == QLatin1String("MAC"))
        return QStringLiteral("Mac");
    if (m_deviceType == QLatin1String("WEB"))
        return QStringLiteral("Web");
    return QStringLiteral("Desktop");
}

QVariantMap ManagedDeviceCardModel::seen() const
{
    const ManagedDevice* device = record();
    if (!device || !device->lastPollAt)
        return {};
    return ManagedDeviceSheets::ageSince(*device->lastPollAt, m_context->now(), ManagedDeviceSheets::Presentation::named)
        .toMap();
}

int ManagedDeviceCardModel::batteryLevel() const
{
    const ManagedDevice* device = record();
    if (!device)
        return -1;
    const std::optional<int> level = device->recentBattery(m_context->now());
    // Clamping keeps -1 free to mean unknown: a reading of -5 becomes 0 and 120 becomes 100.
    return level ? std::clamp(*level, 0, 100) : -1;
}

QString ManagedDeviceCardModel::batterySymbol() const
{
    const int level = batteryLevel();
    if (level < 0)
        return {};
    // Integer division rounds down to a step of 25: 80 gives 75, 24 gives 0, and only 100 gives
    // 100.
    return QStringLiteral("battery.%1").arg(level / 25 * 25);
}

QVariantMap ManagedDeviceCardModel::batteryAge() const
{
    const ManagedDevice* device = record();
    // The level test has to come first: it is negative without a record, which keeps the null
    // `device` from being dereferenced.
    if (batteryLevel() < 0 || !device->phone || !device->phone->info || !device->phone->info->batteryAt)
        return {};
    const QDateTime at = *device->phone->info->batteryAt;
    const QDateTime now = m_context->now();
    // Up to 15 minutes no age is given; 901 seconds gives one. A reading dated after `now` yields
    // a negative difference and so no age either.
    if (at.secsTo(now) <= 900)
        return {};
    return ManagedDeviceSheets::ageSince(at, now, ManagedDeviceSheets::Presentation::numeric).toMap();
}
