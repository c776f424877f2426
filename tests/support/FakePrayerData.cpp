#include "support/FakePrayerData.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <QRegularExpression>

FakePrayerData::FakePrayerData()
{
    m_server.route("GET", QStringLiteral("/appdata/data/data_source.json"),
                   [this](const LocalHttpServer::Request&) { return manifest(); });
    m_server.routePrefix("GET", QStringLiteral("/"), [this](const LocalHttpServer::Request& r) { return table(r); });
}

FakePrayerData::~FakePrayerData()
{
    {
        const QMutexLocker lock(&m_mutex);
        m_stopping = true;
        m_released.wakeAll();
    }
    m_server.stop();
}

bool FakePrayerData::start()
{
    return m_server.start();
}

QUrl FakePrayerData::rootAddress() const
{
    return m_server.url(QStringLiteral("/"));
}

void FakePrayerData::setRevision(qint64 revision)
{
    const QMutexLocker lock(&m_mutex);
    m_revision = revision;
}

void FakePrayerData::setSupportedCodes(std::optional<QStringList> codes)
{
    const QMutexLocker lock(&m_mutex);
    m_codes = std::move(codes);
}

void FakePrayerData::setFeedPath(const QString& path)
{
    const QMutexLocker lock(&m_mutex);
    m_feedPath = path;
}

void FakePrayerData::setManifestBody(std::optional<QByteArray> body)
{
    const QMutexLocker lock(&m_mutex);
    m_manifestBody = std::move(body);
}

void FakePrayerData::setTable(const QString& code, const QByteArray& body)
{
    const QMutexLocker lock(&m_mutex);
    m_tables.insert(code, body);
}

void FakePrayerData::setManifestStatus(int status)
{
    const QMutexLocker lock(&m_mutex);
    m_manifestStatus = status;
}

void FakePrayerData::setTableStatus(int status)
{
    const QMutexLocker lock(&m_mutex);
    m_tableStatus = status;
}

void FakePrayerData::holdTables(bool held)
{
    const QMutexLocker lock(&m_mutex);
    m_held = held;
    if (!held)
        m_released.wakeAll();
}

int FakePrayerData::manifestRequests() const
{
    const QMutexLocker lock(&m_mutex);
    return m_manifestRequests;
}

int FakePrayerData::tableRequests() const
{
    const QMutexLocker lock(&m_mutex);
    return int(m_tablePaths.size());
}

QStringList FakePrayerData::tablePaths() const
{
    const QMutexLocker lock(&m_mutex);
    return m_tablePaths;
}

QByteArray FakePrayerData::defaultTable(const QString& code, qint64 revision)
{
    const QString tag = code + QLatin1Char(' ') + QString::number(revision);
    const QJsonArray months{
        QJsonObject{{"order", 9}, {"name", "Ramadan " + tag}, {"start", "2026-02-18"}, {"end", "2026-03-19"},
                    {"hijri_year", "1447"}},
        QJsonObject{{"order", 10}, {"name", "Shawwal " + tag}, {"start", "2026-03-20"}, {"end", "2026-04-17"},
                    {"hijri_year", "1447"}},
    };
    return QJsonDocument(months).toJson(QJsonDocument::Compact);
}

LocalHttpServer::Response FakePrayerData::manifest()
{
    const QMutexLocker lock(&m_mutex);
    ++m_manifestRequests;
    QByteArray body;
    if (m_manifestBody) {
        body = *m_manifestBody;
    } else {
        QJsonObject hijri{{"name", "hijri_date_v2"}, {"url", m_feedPath}, {"updated_at", m_revision}};
        if (m_codes)
            hijri.insert(QStringLiteral("supported_hijri_date_codes"), QJsonArray::fromStringList(*m_codes));
        const QJsonArray sources{
            QJsonObject{{"name", "duas_v1"}, {"url", "appdata/duas/duas.json"}, {"updated_at", 3}}, hijri};
        body = QJsonDocument(sources).toJson(QJsonDocument::Compact);
    }
    return LocalHttpServer::Response{m_manifestStatus, body, "application/json"};
}

void FakePrayerData::waitWhileHeld()
{
    QMutexLocker lock(&m_mutex);
    const QDeadlineTimer limit(std::chrono::seconds(10));
    while (m_held && !m_stopping) {
        if (!m_released.wait(&m_mutex, limit))
            break;
    }
}

LocalHttpServer::Response FakePrayerData::table(const LocalHttpServer::Request& request)
{
    const QString path = request.path;
    if (path.contains(QLatin1Char('\\')) || path.contains(QLatin1String("//")))
        return LocalHttpServer::Response{400, "bad path"};
    for (const QString& segment : path.mid(1).split(QLatin1Char('/')))
        if (segment == QLatin1String("..") || segment == QLatin1String("."))
            return LocalHttpServer::Response{400, "bad path"};
    static const QRegularExpression tablePath(QStringLiteral("^/appdata/hijri/([a-z]{3})\\.json$"));
    const QRegularExpressionMatch match = tablePath.match(path);
    {
        const QMutexLocker lock(&m_mutex);
        m_tablePaths.append(path);
    }
    waitWhileHeld();
    const QMutexLocker lock(&m_mutex);
    if (!match.hasMatch())
        return LocalHttpServer::Response{404, "not found"};
    const QString code = match.captured(1);
    if (code != QLatin1String("sau") && !m_tables.contains(code) && !(m_codes && m_codes->contains(code)))
        return LocalHttpServer::Response{404, "not found"};
    const QByteArray body = m_tables.contains(code) ? m_tables.value(code) : defaultTable(code, m_revision);
    return LocalHttpServer::Response{m_tableStatus, body, "application/json"};
}
