#pragma once

#include "support/LocalHttpServer.h"

#include <QByteArray>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWaitCondition>

#include <optional>

// The prayer-data service for network tests and trials: a real HTTP server on 127.0.0.1.
//  - GET "/appdata/data/data_source.json": the manifest, a JSON array with one "hijri_date_v2" entry whose
//    "url" is the feed path (by default "appdata/hijri/{code}.json"), "updated_at" the revision and
//    "supported_hijri_date_codes" the supported codes (left out when set to nothing);
//  - GET "/appdata/hijri/<code>.json": the month table of a supported code (a code of three lower-case
//    letters; "sau" is always served). Anything else under "/appdata/" is 404, and a path with a ".."
//    segment, a backslash or an empty segment is refused with 400, as the real service's file server does.
// Status codes, held answers (a latch) and the raw bodies can be set; every request is counted. Thread-safe.
class FakePrayerData {
public:
    FakePrayerData();
    ~FakePrayerData();
    FakePrayerData(const FakePrayerData&) = delete;
    FakePrayerData& operator=(const FakePrayerData&) = delete;

    bool start();
    // "http://127.0.0.1:<port>/": the service's root.
    QUrl rootAddress() const;

    // The manifest's revision ("updated_at"); 1 at first.
    void setRevision(qint64 revision);
    // The codes the manifest lists (nothing: the key is left out); {"bgd", "idn", "mys", "pak", "sau"} at first.
    void setSupportedCodes(std::optional<QStringList> codes);
    // The entry's "url" as the manifest gives it.
    void setFeedPath(const QString& path);
    // The manifest's body as given, instead of the one built from the settings above (nothing: built).
    void setManifestBody(std::optional<QByteArray> body);
    // The month table served for `code` (a JSON array's bytes); a supported code without one gets two
    // months named after the code and the revision ("Ramadan bgd 1", ...).
    void setTable(const QString& code, const QByteArray& body);
    // The status of every manifest or table answer (200 at first); the body stays the same.
    void setManifestStatus(int status);
    void setTableStatus(int status);
    // While held, table answers wait (up to 10 seconds) until released or the fake stops.
    void holdTables(bool held);

    int manifestRequests() const;
    // Every request other than the manifest's (tables, and paths that were refused).
    int tableRequests() const;
    // The paths of those requests, in order.
    QStringList tablePaths() const;

    // The default table of a code at a revision.
    static QByteArray defaultTable(const QString& code, qint64 revision);

private:
    LocalHttpServer::Response manifest();
    LocalHttpServer::Response table(const LocalHttpServer::Request& request);
    void waitWhileHeld();

    LocalHttpServer m_server;
    mutable QMutex m_mutex;
    QWaitCondition m_released;
    qint64 m_revision = 1;
    std::optional<QStringList> m_codes = QStringList{"bgd", "idn", "mys", "pak", "sau"};
    QString m_feedPath = QStringLiteral("appdata/hijri/{code}.json");
    std::optional<QByteArray> m_manifestBody;
    QMap<QString, QByteArray> m_tables;
    int m_manifestStatus = 200;
    int m_tableStatus = 200;
    bool m_held = false;
    bool m_stopping = false;
    int m_manifestRequests = 0;
    QStringList m_tablePaths;
};
