#pragma once

#include "support/LocalHttpServer.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>

// The application store's public lookup for network tests and trials: a real HTTP server on 127.0.0.1.
//  - GET "/lookup?bundleId=a,b&country=US" answers {"results": [...]} with the table's entries for the
//    asked identifiers, in table order (an entry listed twice is answered twice);
//  - GET "/icons/<bundleId>.png" serves a small PNG tile for every app added with an icon, so that the
//    icon addresses it hands out ("artworkUrl100") load real images.
// Every lookup is recorded; a lookup can be held (answered late, or when the fake
// stops) and answers padded beyond any sane size. Thread-safe.
class FakeAppLookup {
public:
    struct Lookup {
        QStringList bundleIds;
        QString country;
        QSet<QString> queryNames;
    };

    FakeAppLookup();
    bool start();

    // "http://127.0.0.1:<port>/": the lookup's root (the lookup is "lookup" below it).
    QUrl rootAddress() const;
    QUrl lookupAddress() const;
    // The address of the tile of `bundleId` that the fake serves.
    QUrl iconAddress(const QString& bundleId) const;

    // An app whose answer carries its name and, with `withIcon`, the fake's own icon address.
    void addApp(const QString& bundleId, const QString& name, bool withIcon = true);
    // An answer entry as given (any members), for answers a real lookup may give.
    void addEntry(const QJsonObject& entry);
    // Serves `body` as the icon of `bundleId` (after `wait`), whatever it holds.
    void serveIcon(const QString& bundleId, const QByteArray& body,
                   std::chrono::milliseconds wait = std::chrono::milliseconds(0));
    // A PNG of that size in one colour.
    static QByteArray png(int width, int height);

    // Lookup number `index` (0 = the first) is answered only after `wait` (or when the fake stops).
    void holdLookup(int index, std::chrono::milliseconds wait);
    // Lookup answers carry this many extra bytes of filler.
    void padAnswers(qint64 bytes);

    QList<Lookup> lookups() const;
    int lookupCount() const;
    int iconRequestCount() const;

private:
    LocalHttpServer::Response answer(const LocalHttpServer::Request& request);

    LocalHttpServer m_server;
    mutable QMutex m_mutex;
    QList<QJsonObject> m_entries;
    QList<Lookup> m_lookups;
    QMap<int, std::chrono::milliseconds> m_holds;
    qint64 m_padding = 0;
    int m_iconRequests = 0;
};
