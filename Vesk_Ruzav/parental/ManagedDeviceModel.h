#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// The managed-device record of the selected iOS child, as the parental screen sees it: present or not,
// loading, failed. The screen only tests the record for presence and passes it on.
//
// Its records come from a loader that the managed-devices client installs; until one is installed,
// select() only records the device id and loads nothing, so the screen keeps showing the protection tabs
// for every child. A load's answer for an id that is no longer followed is dropped. GUI thread only.
class ManagedDeviceModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the parental screen")
    Q_PROPERTY(bool hasDevice READ hasDevice NOTIFY deviceChanged)
    Q_PROPERTY(QVariant device READ deviceValue NOTIFY deviceChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool loadFailed READ loadFailed NOTIFY loadFailedChanged)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY isSavingChanged)
    Q_PROPERTY(QString deviceId READ deviceIdText NOTIFY deviceIdChanged)

public:
    // Loads the record of one device id: the record, or nothing when the load failed. Never throws.
    using Loader = std::function<QCoro::Task<std::optional<QVariant>>(QString deviceId)>;

    explicit ManagedDeviceModel(QObject* parent = nullptr);
    ~ManagedDeviceModel() override;

    void setLoader(Loader loader);

    bool hasDevice() const { return m_device.has_value(); }
    const std::optional<QVariant>& device() const { return m_device; }
    bool isLoading() const { return m_isLoading; }
    bool loadFailed() const { return m_loadFailed; }
    bool isSaving() const { return m_isSaving; }
    const std::optional<QString>& deviceId() const { return m_deviceId; }

    // Follows another device (none: no device). The same id again changes nothing; another id clears the
    // record and the failure and starts loading that id's record (when a loader is installed).
    void select(std::optional<QString> deviceId);
    // Loads the followed device's record again; returns at once without a device or a loader.
    QCoro::Task<void> refresh();
    // From QML ("Try again"): starts refresh().
    Q_INVOKABLE void requestRefresh();

signals:
    void deviceChanged();
    void isLoadingChanged();
    void loadFailedChanged();
    void isSavingChanged();
    void deviceIdChanged();

private:
    QVariant deviceValue() const { return m_device.value_or(QVariant()); }
    QString deviceIdText() const { return m_deviceId.value_or(QString()); }
    QCoro::Task<void> load(QString deviceId, quint64 generation);
    void setDevice(std::optional<QVariant> device);
    void setIsLoading(bool loading);
    void setLoadFailed(bool failed);

    Loader m_loader;
    std::optional<QString> m_deviceId;
    std::optional<QVariant> m_device;
    bool m_isLoading = false;
    bool m_loadFailed = false;
    bool m_isSaving = false;
    // Bumped by every selection; a load of an earlier selection publishes nothing.
    quint64 m_generation = 0;
};
