#pragma once

#include "account/AppIcons.h"
#include "backend/RestrictionRepository.h"
#include "lock/PinCodeManager.h"
#include "lock/PinGate.h"
#include "managed/ManagedDeviceModel.h"
#include "managed/ManagedDeviceService.h"
#include "managed/ManagedScreenContext.h"
#include "platform/MemoryKeychain.h"
#include "support/TestPlatform.h"

#include <QCoreApplication>

#include <memory>

// The managed-devices service in memory: one phone whose record it answers, every policy it was sent
// (stored, with the revision moved on), and nothing for the location calls.
class MemoryManagedDevices : public ManagedDeviceService {
public:
    ManagedDevice device;
    QList<ManagedDevice::Policy> puts;
    int fetches = 0;
    // The answer to the next puts: `ok` stores the policy.
    Answer::Kind putAnswer = Answer::Kind::ok;

    QCoro::Task<std::optional<QString>> accessToken() override { co_return QStringLiteral("token"); }
    QCoro::Task<Answer> fetchDevice(QString, QString) override
    {
        ++fetches;
        co_return Answer::ok(device);
    }
    QCoro::Task<Answer> updatePolicy(QString, QString, ManagedDevice::Policy policy, qint64 rev) override
    {
        puts.append(policy);
        if (putAnswer != Answer::Kind::ok)
            co_return Answer::of(putAnswer);
        device.policy = policy;
        device.policyRev = rev + 1;
        co_return Answer::ok(device);
    }
    QCoro::Task<std::optional<QList<ManagedDevice::Point>>> fetchLocations(QString, QString, QDateTime,
                                                                           QDateTime) override
    {
        co_return std::nullopt;
    }
    QCoro::Task<LocateResult> requestLocate(QString, QString) override { co_return LocateResult{}; }
};

// The child's restrictions are the fixture's own list; the screens here write none.
class NoRestrictionWrites : public RestrictionRepositoryProtocol {
public:
    QCoro::Task<QList<Restriction>> fetchRestrictions(QString) override { co_return {}; }
    QCoro::Task<bool> toggleFeature(QStringList, QString, bool) override { co_return false; }
    QCoro::Task<bool> toggleAppBlocking(QStringList, FeatureConfig, bool) override { co_return false; }
    QCoro::Task<bool> setFeatureEnabled(QStringList, QString, bool, std::optional<QList<RestrictedItemInput>>) override
    {
        co_return false;
    }
    QCoro::Task<bool> addBlockedUrl(QStringList, QString) override { co_return false; }
    QCoro::Task<bool> updateRestrictionItems(QStringList, QString, std::optional<bool>, RestrictionEdit) override
    {
        co_return false;
    }
};

// An enrolled phone with a policy at "medium", all setup steps done.
inline ManagedDevice enrolledPhone()
{
    ManagedDevice device;
    device.state = QStringLiteral("enrolled");
    device.policy = ManagedDevice::Policy{QStringLiteral("medium"), false, {}, {}, false, std::nullopt, std::nullopt};
    device.policyRev = 7;
    device.setup = ManagedDevice::Setup{ManagedDevice::Step{QStringLiteral("applied")},
                                        ManagedDevice::Step{QStringLiteral("applied")},
                                        ManagedDevice::Step{QStringLiteral("applied")}, false};
    device.screenTime = true;
    return device;
}

// One managed phone as the parental screen hands it to the managed screens: the in-memory service, the
// model following the phone, the child's restrictions, a PIN store and gate, and the context over them,
// on a manual clock.
class ManagedPhoneFixture {
public:
    explicit ManagedPhoneFixture(ManagedDevice device = enrolledPhone(), bool withGate = true)
        : pins(keychain)
        , gate(&pins)
        // Nothing answers there: the lookups this fixture starts fail, and what was asked is kept.
        , icons(t->standardDefaults(), AppIcons::Environment{&t.clock(), [] { return QUrl("http://127.0.0.1:9/lookup"); },
                                                              [](const QUrl&) { return false; }})
    {
        service.device = std::move(device);
        model = std::make_unique<ManagedDeviceModel>(
            ManagedDeviceModel::Environment{&service, &restrictionWrites, &t.clock(), {}});
        ManagedScreenContext::Reach reach;
        reach.model = model.get();
        reach.service = &service;
        reach.icons = &icons;
        reach.pinGate = withGate ? &gate : nullptr;
        reach.clock = &t.clock();
        reach.now = [this] { return trustedNow.value_or(t.clock().now()); };
        reach.restrictions = [this] { return restrictions; };
        reach.childName = QStringLiteral("Sam");
        context = std::make_unique<ManagedScreenContext>(reach);
        model->select(QStringLiteral("phone-1"));
        settle();
    }

    // Lets the model's work that is due now finish.
    void settle()
    {
        t.clock().advance(std::chrono::milliseconds(0));
        QCoreApplication::processEvents();
    }

    TestPlatform t;
    platform::MemoryKeychain keychain;
    PinCodeManager pins;
    PinGate gate;
    AppIcons icons;
    MemoryManagedDevices service;
    NoRestrictionWrites restrictionWrites;
    QList<Restriction> restrictions;
    // The trusted time the screens judge by; none: the clock's.
    std::optional<QDateTime> trustedNow;
    std::unique_ptr<ManagedDeviceModel> model;
    std::unique_ptr<ManagedScreenContext> context;
};

