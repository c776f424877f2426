#pragma once

#include "platform/ServiceDefaults.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QThreadPool;

namespace platform {
class Clock;
class Defaults;
class Timer;
} // namespace platform

// Where and how website icons are fetched.
struct FaviconServiceSettings {
    // The build's base address of the service (the machine's configuration moves it).
    static constexpr const char* defaultBaseUrl = platform::serviceDefaults::siteIcons;

    static constexpr std::chrono::seconds defaultTimeout{5};
    static constexpr qint64 defaultMaximumBytes = 256 * 1024;

    QUrl baseUrl = QUrl(QString::fromLatin1(defaultBaseUrl));
    // Lets http://127.0.0.1 stand in for HTTPS: for tests, which serve plain HTTP there, and for a machine
    // whose configuration names an icon service on its own loopback address. Never read from the defaults.
    bool allowLoopbackHttp = false;
    std::chrono::milliseconds timeout = defaultTimeout;
    qint64 maximumBytes = defaultMaximumBytes;
    // Where images are decoded, off the GUI thread; null means Qt's global pool.
    QThreadPool* decodePool = nullptr;

    // The machine's configured base address ("site-icons" in /etc/vesk-redav/services.conf: https, or plain
    // http to this machine's loopback only), else the build's. The user's own settings do not move it.
    static FaviconServiceSettings fromConfiguration();
};

// One running icon fetch; destroying it cancels the fetch, and its callback is then never called.
class FaviconLoad {
public:
    virtual ~FaviconLoad() = default;
};

// Fetches website icons from the favicon service and keeps the ones it got in a process-wide
// in-memory cache (domain -> image, the most recently used up to cacheMaximumBytes; never written to
// disk, failures not remembered).
//
// A fetch is a plain GET of <base>/ip3/<domain>.ico. The address must be HTTPS; a redirect is followed
// only to the same scheme, host and port; the answer must come within the time-out (on the given clock),
// be at most maximumBytes long, have status 200 and hold a PNG or ICO image within maximumSourceSide.
// Anything else gives no image, and the caller shows the letter tile. The image is decoded on the
// settings' pool, never on the GUI thread.
//
// GUI thread.
class SiteFaviconLoader : public QObject {
    Q_OBJECT

public:
    SiteFaviconLoader(platform::Clock& clock, FaviconServiceSettings settings, QObject* parent = nullptr);
    ~SiteFaviconLoader() override;

    // The composition root's instance; tiles without one show their letter.
    static SiteFaviconLoader* shared();
    static void setShared(SiteFaviconLoader* loader);

    // A decoded icon fits in this square (larger images are read scaled down); an image whose declared
    // width or height is above maximumSourceSide is refused before its pixels are read.
    static constexpr int maximumIconSide = 256;
    static constexpr int maximumSourceSide = 1024;
    // The process-wide cache holds the most recently used icons up to this many bytes of pixels.
    static constexpr qint64 cacheMaximumBytes = 16 * 1024 * 1024;

    // The process-wide cache.
    static std::optional<QImage> cachedIcon(const QString& domain);
    // The pixels the cache holds, counted in whole KiB per icon.
    static qint64 cachedBytes();
    static void clearCache();

    // Whether `url` may be fetched: https with a host, or (with the test allowance) http on 127.0.0.1.
    static bool isAllowedAddress(const QUrl& url, bool allowLoopbackHttp);
    // The service address of `domain`'s icon; nullopt for an empty domain, a character other than a
    // letter, digit, "." or "-", or an address that is not allowed.
    std::optional<QUrl> iconAddress(const QString& domain) const;
    // The image of a PNG or ICO body, read scaled down to fit maximumIconSide; nullopt for any other
    // format, a declared size above maximumSourceSide (refused before the pixels are read) or a body that
    // does not decode. Safe on any thread.
    static std::optional<QImage> decodeIcon(const QByteArray& body);

    // Loads `domain`'s icon and calls `done` with it (or nullopt) on this thread: at once from the
    // cache, else when the fetch ends. Returns the running fetch, or null when `done` was already called.
    [[nodiscard]] std::unique_ptr<FaviconLoad> loadFavicon(const QString& domain,
                                                           std::function<void(std::optional<QImage>)> done);

    const FaviconServiceSettings& settings() const { return m_settings; }

private:
    class Fetch;

    platform::Clock& m_clock;
    FaviconServiceSettings m_settings;
    QNetworkAccessManager* m_network;
};

// The colour and letter of a tile without an image: the domain's first character in upper case on one
// of seven hues chosen by that character, so a domain always gets the same colour.
class SiteFaviconStyle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE static QColor letterColor(const QString& domain);
    Q_INVOKABLE static QString letter(const QString& domain);
};

// The icon of a website, painted scaled to fit with smooth interpolation; empty while there is none.
// It starts from the cache, loads when it is completed and whenever `domain` changes (cancelling the
// load before), and cancels its load when it goes away.
class SiteFaviconImage : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString domain READ domain WRITE setDomain NOTIFY domainChanged)
    Q_PROPERTY(bool hasIcon READ hasIcon NOTIFY iconChanged)
    // True while a load runs.
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)

public:
    explicit SiteFaviconImage(QQuickItem* parent = nullptr);
    ~SiteFaviconImage() override;

    QString domain() const { return m_domain; }
    void setDomain(const QString& domain);
    bool hasIcon() const { return !m_icon.isNull(); }
    bool loading() const { return m_load != nullptr; }

    void paint(QPainter* painter) override;

signals:
    void domainChanged();
    void iconChanged();
    void loadingChanged();

protected:
    void componentComplete() override;

private:
    void startLoad();
    void setIcon(const QImage& icon);

    QString m_domain;
    QImage m_icon;
    std::unique_ptr<FaviconLoad> m_load;
};
