#pragma once

#include "support/FakeOrgService.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMutex>
#include <QString>

#include <chrono>
#include <optional>

// The managed-devices service for network tests and trials, on the server of a FakeOrgService (same root,
// same parent accounts and children). It serves, below "/managed-devices/api/devices/<id>" (the id one
// percent-encoded path segment, read from the request as sent):
//   GET  ""            the record as JSON (200)
//   PUT  "/policy"     the edit body; a "policyRev" other than the record's is 409 {"error": "stale"} and
//                      changes nothing; a good one stores the seven policy members, moves the revision on
//                      and answers the new record (200); a malformed body is 400
//   GET  "/locations"  ?from=&to= (ms since 1970, both required, else 400): {"points": [...]} of the points
//                      whose time lies in that range, oldest first
//   POST "/locate"     {"asked": <the fake's time in seconds since 1970>} (200); 409 {"error":
//                      "location_off"} when the policy does not share the location; 429 when the device
//                      was asked within the locate window (default 30 s of the fake's clock)
// Boundary, as the real service keeps it: "Authorization: Bearer" must carry a live parent account session
// (401 {"error": "unauthorized"} otherwise: no token, an unknown or expired one, a device's or a parent
// grant's); the device must be a device of type IOS of a child the parent supervises with an accepted
// relationship and have a managed record, else 404 {"error": "not_found"} (another family's phone is not
// told apart from none). Other methods or suffixes: 404. A refused call changes nothing.
//
// A locate request is answered by the phone (a point carrying the request's "asked" stamp, at the last
// point's place, or the track's centre) when the test says so: answerLocatesAfterReads(k) adds the point
// at the k-th "/locations" read after the request (0: at once). Every call goes into the organisation
// fake's log ("fake: managed GET device by parent account session token: accepted").
//
// Thread-safe; the times are the organisation fake's clock (FakeOrgService::now, advanceTime).
class FakeManagedDevices {
public:
    using Request = LocalHttpServer::Request;

    static constexpr const char* pathPrefix = "/managed-devices/api/devices/";

    // Installs its routes on `org`'s server (before or after it starts); `org` must outlive it.
    explicit FakeManagedDevices(FakeOrgService& org);
    ~FakeManagedDevices();
    FakeManagedDevices(const FakeManagedDevices&) = delete;
    FakeManagedDevices& operator=(const FakeManagedDevices&) = delete;

    // ---- The world -------------------------------------------------------------------------------
    // The managed record of a child's device (its record id in the organisation fake), as the service
    // answers it; replaces an earlier one, points and requests stay.
    void addManagedDevice(const QString& deviceId, const QJsonObject& record);
    // The policy's seven members, as a console would set them; the revision moves on (starts at 1).
    void setPolicy(const QString& deviceId, const QJsonObject& policy);
    // Points ({"t", "lat", "lng", "acc", "asked"?}) added to the history, kept oldest first; the
    // record's "location.lastAt" follows the newest.
    void addPoints(const QString& deviceId, const QJsonArray& points);
    // A track of the last `days` days to the fake's now, one point every `everyMinutes`, around a centre.
    void addTrack(const QString& deviceId, double lat, double lng, int days, int everyMinutes);
    std::optional<QJsonObject> record(const QString& deviceId) const;
    QJsonArray points(const QString& deviceId) const;

    // ---- Locate requests -------------------------------------------------------------------------
    // Nothing: the phone never answers; k: at the k-th locations read after a request (0: at once).
    void answerLocatesAfterReads(std::optional<int> reads);
    void setLocateWindow(std::chrono::seconds window);

    // ---- Scripting -------------------------------------------------------------------------------
    // The next `n` calls below the prefix answer this, before any check and without any effect.
    void answerNext(int status, QByteArray body, int n = 1, std::chrono::milliseconds delay = {});

    // ---- What happened ---------------------------------------------------------------------------
    // Requests by kind, whatever their answer: "device", "policy", "locations", "locate".
    int count(const QString& kind) const;
    // Policy writes that were stored; locate requests that were asked.
    int storedPolicies() const;
    int askedLocates() const;
    // The device ids (decoded) of every request, in order; unreadable ones as "".
    QStringList requestedIds() const;

    // Reads the managed part of a family scenario (FakeOrgService::loadScenario's form): each device of
    // "parents"[].children[].devices[] with a "managed" member {"record": {...}, "points": [...],
    // "track": {"lat", "lng", "days", "everyMinutes"}} gets that record, its points and its track; date
    // texts "now" and "now-<n>m" in the record are the fake's time then. A top-level "managedDevices":
    // {"answerLocatesAfterReads", "locateWindowSeconds"} sets the locate behaviour. Load the organisation
    // scenario first. False, with `error` set, on one it cannot read.
    bool loadScenario(const QJsonObject& scenario, QString* error = nullptr);

private:
    struct Device {
        QJsonObject record;
        QJsonArray points;
        QDateTime lastLocate;
        QList<std::pair<qint64, int>> waiting; // asked stamp, reads still to come
    };
    struct Scripted {
        int status;
        QByteArray body;
        std::chrono::milliseconds delay;
    };

    LocalHttpServer::Response serve(const Request& request);
    void answerWaiting(Device& device, bool onRead);
    static void insertPoints(Device& device, const QJsonArray& points);

    FakeOrgService& m_org;
    mutable QMutex m_mutex;
    QHash<QString, Device> m_devices;
    QList<Scripted> m_scripted;
    QHash<QString, int> m_counts;
    QStringList m_ids;
    int m_storedPolicies = 0;
    int m_askedLocates = 0;
    std::optional<int> m_answerAfterReads;
    std::chrono::seconds m_locateWindow{30};
};
