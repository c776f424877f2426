/*
 * Follows one device id at a time and publishes its record, loading state and failure through
 * change signals. select() resets that state under a new generation number, and load() compares
 * its own number after the wait, so a late answer cannot overwrite a newer selection.
 */
#include "parental/ManagedDeviceModel.h"

#include <QPointer>

ManagedDeviceModel::ManagedDeviceModel(QObject* parent)
    : QObject(parent)
{
}

ManagedDeviceModel::~ManagedDeviceModel() = default;

void ManagedDeviceModel::setLoader(Loader loader)
{
    m_loader = std::move(loader);
}

void ManagedDeviceModel::setDevice(std::optional<QVariant> device)
{
    // Only none-to-none is silent; storing a record signals even if it equals the old one.
    if (!device && !m_device)
        return;
    m_device = std::move(device);
    emit deviceChanged();
}

void ManagedDeviceModel::setIsLoading(bool loading)
{
    if (loading == m_isLoading)
        return;
    m_isLoading = loading;
    emit isLoadingChanged();
}

void ManagedDeviceModel::setLoadFailed(bool failed)
{
    if (failed == m_loadFailed)
        return;
    m_loadFailed = failed;
    emit loadFailedChanged();
}

void ManagedDeviceModel::select(std::optional<QString> deviceId)
{
    if (deviceId == m_deviceId)
        return;
    m_deviceId = std::move(deviceId);
    const quint64 generation = ++m_generation;
    emit deviceIdChanged();
    setDevice(std::nullopt);
    setLoadFailed(false);
    setIsLoading(m_deviceId.has_value() && m_loader);
    if (m_deviceId && m_loader)
        load(*m_deviceId, generation);
}

QCoro::Task<void> ManagedDeviceModel::refresh()
{
    if (!m_deviceId || !m_loader)
        co_return;
    // The old record stays visible during a refresh and also survives a failed one.
    co_await load(*m_deviceId, m_generation);
}

void ManagedDeviceModel::requestRefresh()
{
    refresh();
}

QCoro::Task<void> ManagedDeviceModel::load(QString deviceId, quint64 generation)
{
    QPointer<ManagedDeviceModel> self(this);
    // The copy keeps the callable alive while its task is suspended, even if setLoader() replaces
    // it or the model is destroyed.
    const Loader loader = m_loader;
    const std::optional<QVariant> record = co_await loader(deviceId);
    if (!self || generation != self->m_generation)
        co_return;
    if (record)
        self->setDevice(record);
    self->setLoadFailed(!record);
    self->setIsLoading(false);
}
