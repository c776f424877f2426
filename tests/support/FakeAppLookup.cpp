#include "support/FakeAppLookup.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutexLocker>

namespace {

QByteArray pngOf(const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// A 64-pixel tile in a colour of the identifier's own.
QByteArray iconPng(const QString& bundleId)
{
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(QColor::fromHsv(int(qHash(bundleId) % 360), 160, 220));
    return pngOf(image);
}

} // namespace

FakeAppLookup::FakeAppLookup()
{
    m_server.route("GET", QStringLiteral("/lookup"), [this](const LocalHttpServer::Request& r) { return answer(r); });
}

bool FakeAppLookup::start()
{
    return m_server.start();
}

QUrl FakeAppLookup::rootAddress() const
{
    return m_server.url(QStringLiteral("/"));
}

QUrl FakeAppLookup::lookupAddress() const
{
    return m_server.url(QStringLiteral("/lookup"));
}

QUrl FakeAppLookup::iconAddress(const QString& bundleId) const
{
    return m_server.url(QStringLiteral("/icons/%1.png").arg(bundleId));
}

void FakeAppLookup::addApp(const QString& bundleId, const QString& name, bool withIcon)
{
    QJsonObject entry{{QStringLiteral("bundleId"), bundleId}, {QStringLiteral("trackName"), name}};
    if (withIcon) {
        entry.insert(QStringLiteral("artworkUrl100"), iconAddress(bundleId).toString());
        serveIcon(bundleId, iconPng(bundleId));
    }
    addEntry(entry);
}

void FakeAppLookup::serveIcon(const QString& bundleId, const QByteArray& body, std::chrono::milliseconds wait)
{
    m_server.route("GET", QStringLiteral("/icons/%1.png").arg(bundleId), [this, body, wait](const LocalHttpServer::Request&) {
        QMutexLocker lock(&m_mutex);
        ++m_iconRequests;
        LocalHttpServer::Response response{200, body, "image/png"};
        response.delay = wait;
        return response;
    });
}

QByteArray FakeAppLookup::png(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return pngOf(image);
}

void FakeAppLookup::addEntry(const QJsonObject& entry)
{
    QMutexLocker lock(&m_mutex);
    m_entries.append(entry);
}

void FakeAppLookup::holdLookup(int index, std::chrono::milliseconds wait)
{
    QMutexLocker lock(&m_mutex);
    m_holds.insert(index, wait);
}

void FakeAppLookup::padAnswers(qint64 bytes)
{
    QMutexLocker lock(&m_mutex);
    m_padding = bytes;
}

QList<FakeAppLookup::Lookup> FakeAppLookup::lookups() const
{
    QMutexLocker lock(&m_mutex);
    return m_lookups;
}

int FakeAppLookup::lookupCount() const
{
    QMutexLocker lock(&m_mutex);
    return int(m_lookups.size());
}

int FakeAppLookup::iconRequestCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_iconRequests;
}

LocalHttpServer::Response FakeAppLookup::answer(const LocalHttpServer::Request& request)
{
    Lookup lookup;
    const QString ids = request.query.queryItemValue(QStringLiteral("bundleId"), QUrl::FullyDecoded);
    lookup.bundleIds = ids.isEmpty() ? QStringList() : ids.split(QLatin1Char(','));
    lookup.country = request.query.queryItemValue(QStringLiteral("country"), QUrl::FullyDecoded);
    for (const auto& item : request.query.queryItems())
        lookup.queryNames.insert(item.first);

    QMutexLocker lock(&m_mutex);
    const int index = int(m_lookups.size());
    m_lookups.append(lookup);
    const QSet<QString> asked(lookup.bundleIds.cbegin(), lookup.bundleIds.cend());
    QJsonArray results;
    for (const QJsonObject& entry : std::as_const(m_entries)) {
        if (asked.contains(entry.value(QStringLiteral("bundleId")).toString()))
            results.append(entry);
    }
    QJsonObject body{{QStringLiteral("resultCount"), results.size()}, {QStringLiteral("results"), results}};
    if (m_padding > 0)
        body.insert(QStringLiteral("filler"), QString(qsizetype(m_padding), QLatin1Char('x')));
    LocalHttpServer::Response response{200, QJsonDocument(body).toJson(QJsonDocument::Compact), "application/json"};
    response.delay = m_holds.value(index, std::chrono::milliseconds(0));
    return response;
}
