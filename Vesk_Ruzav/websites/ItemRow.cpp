#include "websites/ItemRow.h"

#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/ServicesConfiguration.h"

#include <QBuffer>
#include <QCache>
#include <QFutureWatcher>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace {

SiteFaviconLoader* sharedLoader = nullptr;

// Costs are in KiB of pixels, so the bound is the loader's byte bound.
QCache<QString, QImage>& iconCache()
{
    static QCache<QString, QImage> cache(SiteFaviconLoader::cacheMaximumBytes / 1024);
    return cache;
}

void cacheIcon(const QString& domain, const QImage& image)
{
    iconCache().insert(domain, new QImage(image), std::max<qsizetype>(1, (image.sizeInBytes() + 1023) / 1024));
}

int portOf(const QUrl& url)
{
    return url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
}

} // namespace

FaviconServiceSettings FaviconServiceSettings::fromConfiguration()
{
    FaviconServiceSettings settings;
    settings.baseUrl = platform::ServicesConfiguration::installed().address(platform::OutsideService::siteIcons);
    // The configuration takes plain http only for this machine's loopback addresses.
    settings.allowLoopbackHttp = settings.baseUrl.scheme() == QLatin1String("http");
    return settings;
}

// One GET: its reply, its time-out, and the callback it owes an answer to.
class SiteFaviconLoader::Fetch final : public FaviconLoad {
public:
    Fetch(SiteFaviconLoader& loader, const QString& domain, const QUrl& address,
          std::function<void(std::optional<QImage>)> done)
        : m_domain(domain)
        , m_address(address)
        , m_maximumBytes(loader.m_settings.maximumBytes)
        , m_decodePool(loader.m_settings.decodePool ? loader.m_settings.decodePool : QThreadPool::globalInstance())
        , m_done(std::move(done))
    {
        QNetworkRequest request(address);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
        request.setMaximumRedirectsAllowed(5);
        m_reply = loader.m_network->get(request);
        QObject::connect(m_reply, &QNetworkReply::redirected, m_reply, [this](const QUrl& target) { onRedirect(target); });
        QObject::connect(m_reply, &QNetworkReply::metaDataChanged, m_reply, [this] {
            const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid() && length.toLongLong() > m_maximumBytes)
                fail();
        });
        QObject::connect(m_reply, &QNetworkReply::downloadProgress, m_reply, [this](qint64 received, qint64) {
            if (received > m_maximumBytes)
                fail();
        });
        QObject::connect(m_reply, &QNetworkReply::finished, m_reply, [this] { onFinished(); });
        m_timeout = loader.m_clock.singleShot(loader.m_settings.timeout, [this] { fail(); });
    }

    ~Fetch() override { release(); }

private:
    void onRedirect(const QUrl& target)
    {
        const QUrl resolved = m_address.resolved(target);
        if (resolved.scheme() == m_address.scheme() && resolved.host() == m_address.host()
            && portOf(resolved) == portOf(m_address))
            emit m_reply->redirectAllowed();
        else
            fail();
    }

    void onFinished()
    {
        if (!m_reply)
            return;
        const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (m_reply->error() == QNetworkReply::NoError && status == 200) {
            const QByteArray body = m_reply->read(m_maximumBytes + 1);
            if (body.size() <= m_maximumBytes) {
                decode(body);
                return;
            }
        }
        fail();
    }

    // Decodes on the pool and answers back on this thread. The watcher lives only as long as this fetch,
    // so a fetch cancelled while its image decodes never hears of the result.
    void decode(const QByteArray& body)
    {
        releaseReply();
        m_timeout.reset();
        auto* watcher = new QFutureWatcher<std::optional<QImage>>();
        m_decoding.reset(watcher);
        QPointer<QObject> guard(watcher);
        QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [this, guard, watcher] {
            if (!guard)
                return;
            std::optional<QImage> image = watcher->result();
            // The watcher is in its own signal here: it goes once control is back in the event loop.
            m_decoding.release()->deleteLater();
            if (image)
                cacheIcon(m_domain, *image);
            answer(std::move(image));
        });
        watcher->setFuture(QtConcurrent::run(m_decodePool, &SiteFaviconLoader::decodeIcon, body));
    }

    void fail() { answer(std::nullopt); }

    // Calls back once; the reply is aborted and let go before, so nothing comes after.
    void answer(std::optional<QImage> image)
    {
        release();
        if (auto done = std::exchange(m_done, nullptr))
            done(std::move(image));
    }

    void release()
    {
        m_timeout.reset();
        m_decoding.reset();
        releaseReply();
    }

    void releaseReply()
    {
        if (QNetworkReply* reply = std::exchange(m_reply, nullptr)) {
            reply->disconnect();
            reply->abort();
            reply->deleteLater();
        }
    }

    QString m_domain;
    QUrl m_address;
    qint64 m_maximumBytes;
    QThreadPool* m_decodePool;
    std::function<void(std::optional<QImage>)> m_done;
    QNetworkReply* m_reply = nullptr;
    std::unique_ptr<platform::Timer> m_timeout;
    std::unique_ptr<QObject> m_decoding;
};

SiteFaviconLoader::SiteFaviconLoader(platform::Clock& clock, FaviconServiceSettings settings, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_settings(std::move(settings))
    , m_network(new QNetworkAccessManager(this))
{
}

SiteFaviconLoader::~SiteFaviconLoader()
{
    if (sharedLoader == this)
        sharedLoader = nullptr;
}

SiteFaviconLoader* SiteFaviconLoader::shared() { return sharedLoader; }

void SiteFaviconLoader::setShared(SiteFaviconLoader* loader) { sharedLoader = loader; }

std::optional<QImage> SiteFaviconLoader::cachedIcon(const QString& domain)
{
    if (const QImage* found = iconCache().object(domain))
        return *found;
    return std::nullopt;
}

qint64 SiteFaviconLoader::cachedBytes()
{
    return qint64(iconCache().totalCost()) * 1024;
}

void SiteFaviconLoader::clearCache() { iconCache().clear(); }

bool SiteFaviconLoader::isAllowedAddress(const QUrl& url, bool allowLoopbackHttp)
{
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    return allowLoopbackHttp && url.scheme() == QLatin1String("http") && url.host() == QLatin1String("127.0.0.1");
}

std::optional<QUrl> SiteFaviconLoader::iconAddress(const QString& domain) const
{
    if (domain.isEmpty())
        return std::nullopt;
    for (QChar c : domain) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('.') && c != QLatin1Char('-'))
            return std::nullopt;
    }
    QString base = m_settings.baseUrl.toString();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    const QUrl address(base + QStringLiteral("/ip3/") + domain + QStringLiteral(".ico"), QUrl::StrictMode);
    if (!isAllowedAddress(address, m_settings.allowLoopbackHttp))
        return std::nullopt;
    return address;
}

std::optional<QImage> SiteFaviconLoader::decodeIcon(const QByteArray& body)
{
    static const QByteArray pngSignature("\x89PNG\r\n\x1a\n", 8);
    static const QByteArray icoSignature("\x00\x00\x01\x00", 4);
    QByteArray format;
    if (body.startsWith(pngSignature))
        format = "png";
    else if (body.startsWith(icoSignature))
        format = "ico";
    else
        return std::nullopt;

    QBuffer buffer;
    buffer.setData(body);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(false);
    // The header's size first: a few kilobytes may declare an image of hundreds of megabytes.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || size.width() > maximumSourceSide || size.height() > maximumSourceSide)
        return std::nullopt;
    const QSize bound(maximumIconSide, maximumIconSide);
    if (size.width() > bound.width() || size.height() > bound.height())
        reader.setScaledSize(size.scaled(bound, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    // A format that cannot read scaled gives the full image: bring it within the bound here.
    if (image.width() > bound.width() || image.height() > bound.height())
        image = image.scaled(bound, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

std::unique_ptr<FaviconLoad> SiteFaviconLoader::loadFavicon(const QString& domain,
                                                            std::function<void(std::optional<QImage>)> done)
{
    const std::optional<QUrl> address = iconAddress(domain);
    if (!address) {
        done(std::nullopt);
        return nullptr;
    }
    if (std::optional<QImage> cached = cachedIcon(domain)) {
        done(std::move(cached));
        return nullptr;
    }
    return std::make_unique<Fetch>(*this, domain, *address, std::move(done));
}

QColor SiteFaviconStyle::letterColor(const QString& domain)
{
    const QList<uint> scalars = domain.toUcs4();
    const uint h = scalars.isEmpty() ? 0 : scalars.first() % 7;
    return QColor::fromHsvF(float(h) / 7.0f, 0.45f, 0.6f, 1.0f);
}

QString SiteFaviconStyle::letter(const QString& domain)
{
    const QList<uint> scalars = domain.toUcs4();
    if (scalars.isEmpty())
        return {};
    const char32_t first = scalars.first();
    return QString::fromUcs4(&first, 1).toUpper();
}

SiteFaviconImage::SiteFaviconImage(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

SiteFaviconImage::~SiteFaviconImage() = default;

void SiteFaviconImage::setDomain(const QString& domain)
{
    if (domain == m_domain)
        return;
    m_domain = domain;
    emit domainChanged();
    if (isComponentComplete())
        startLoad();
}

void SiteFaviconImage::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    startLoad();
}

void SiteFaviconImage::startLoad()
{
    const bool wasLoading = loading();
    m_load.reset();
    setIcon(SiteFaviconLoader::cachedIcon(m_domain).value_or(QImage()));
    if (SiteFaviconLoader* loader = SiteFaviconLoader::shared()) {
        QPointer<SiteFaviconImage> self(this);
        m_load = loader->loadFavicon(m_domain, [self](std::optional<QImage> icon) {
            if (!self)
                return;
            // The fetch calls back as its last act, so it may go here.
            const bool wasLoading = self->loading();
            self->m_load.reset();
            self->setIcon(icon.value_or(QImage()));
            if (wasLoading)
                emit self->loadingChanged();
        });
    }
    if (wasLoading != loading())
        emit loadingChanged();
}

void SiteFaviconImage::setIcon(const QImage& icon)
{
    if (icon.isNull() && m_icon.isNull())
        return;
    m_icon = icon;
    emit iconChanged();
    update();
}

void SiteFaviconImage::paint(QPainter* painter)
{
    if (m_icon.isNull())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setRenderHint(QPainter::Antialiasing);
    const QSizeF box = size();
    QSizeF scaled = QSizeF(m_icon.size()).scaled(box, Qt::KeepAspectRatio);
    const QRectF target((box.width() - scaled.width()) / 2, (box.height() - scaled.height()) / 2, scaled.width(),
                        scaled.height());
    painter->drawImage(target, m_icon.scaled(scaled.toSize().expandedTo(QSize(1, 1)), Qt::KeepAspectRatio,
                                             Qt::SmoothTransformation));
}
