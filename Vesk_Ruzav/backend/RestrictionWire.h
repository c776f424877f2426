#pragma once

#include "backend/Restriction.h"
#include "backend/RestrictionInput.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// The wire forms of the restriction vocabulary: the service's answers to the restriction reads and
// writes, and the variables that the writes send.
//
// Reading an answer: a missing required member or a mistyped member fails the whole answer; absent
// containers read as empty; enumeration texts that match no raw value exactly fall back (an item's type
// to APP, a blocking mode to none, an unknown day is dropped). A name-value list becomes a map: entries
// without a value are skipped, a later entry of a name replaces an earlier one.

// The device part of the answer to "GetDeviceRestrictions".
struct DeviceWithRestrictions {
    QString id;
    QString deviceName;
    std::optional<QString> dnsUrl;           // dnsSettings.dnsUrl; absent with dnsSettings
    QList<Restriction> restrictions;         // in answer order; empty when absent
};

// The `data` of "GetDeviceRestrictions".
struct DeviceRestrictionsResponse {
    std::optional<DeviceWithRestrictions> device; // absent when the service knows no such device

    // The device's restrictions (empty without a device).
    QList<Restriction> restrictions() const { return device ? device->restrictions : QList<Restriction>{}; }

    static std::optional<DeviceRestrictionsResponse> fromJson(const QJsonValue& value, QString* error = nullptr);
};

// One restriction as the service answers it ("RestrictionResponse").
std::optional<Restriction> restrictionFromWire(const QJsonValue& value, QString* error = nullptr);

// The variables' form of the inputs: a present list or map is sent even when empty, an absent member is
// left out (never null); an item's empty schedule list is left out like an absent one.
QJsonObject blockScheduleInputToWire(const BlockScheduleInput& schedule);
QJsonObject restrictedItemInputToWire(const RestrictedItemInput& item);
QJsonArray restrictedItemInputsToWire(const QList<RestrictedItemInput>& items);
