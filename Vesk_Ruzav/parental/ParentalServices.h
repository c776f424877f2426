#pragma once

#include <QObject>

#include <functional>
#include <memory>

class BrowserAuthFlow;
class ChildDeviceRepository;
class GraphQLClient;
class ManagedDeviceService;
class RestrictionRepository;
class VeskIdManager;

namespace platform {
class Platform;
}

// The parental area's services, made once by the composition root: the child-device repository over
// the account service, and the environments of the parental screen, its device editors and the device
// details screen, installed while this object lives.
class ParentalServices : public QObject {
    Q_OBJECT

public:
    struct Reach {
        platform::Platform& platform;
        VeskIdManager& account;
        GraphQLClient& graphQL;
        RestrictionRepository& restrictions;
        // The browser flow of the family pages (null: every page ends at once as not come back).
        BrowserAuthFlow* browser = nullptr;
        // The application's trusted time, by which quick blocks start and end (empty: the clock).
        std::function<QDateTime()> trustedNow;
        // The managed-devices service of a parent's managed phones (null: iOS children show the
        // protection tabs).
        ManagedDeviceService* managedDevices = nullptr;
    };

    explicit ParentalServices(Reach reach, QObject* parent = nullptr);
    ~ParentalServices() override;

    ChildDeviceRepository& childDevices() { return *m_childDevices; }

private:
    std::unique_ptr<ChildDeviceRepository> m_childDevices;
};
