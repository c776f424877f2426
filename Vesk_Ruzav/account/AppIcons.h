#pragma once

#include <QByteArray>
#include <QCache>
#include <QCoro/QCoroTask>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QLocale>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace platform {
class Clock;
class Defaults;
} // namespace platform

// Tells views that the icon addresses or names of AppIcons changed, so that they read them again.
class AppIconsNotifier : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void changed();
};

// The icons and names of a managed phone's applications, which the phone reports by bundle identifier
// only. New identifiers are looked up in batches in the application store's public lookup (only the
// identifiers and the locale's territory are sent: no name, no usage), and the answers are kept in memory
// and under two standard-defaults keys, so that known identifiers cost no request across restarts.
// Names fall back to a built-in table of the phone's own system applications, then to the identifier.
// Identifiers are compared exactly. GUI thread only.
class AppIcons {
public:
    static constexpr const char* iconsKey = "managedAppIcons";
    static constexpr const char* namesKey = "managedAppIconsNames";
    // At most this many identifiers go in one request.
    static constexpr int batchSize = 50;
    // An answer longer than this is refused (it adds nothing).
    static constexpr qint64 answerByteLimit = 1024 * 1024;
    static constexpr std::chrono::seconds requestTimeout{20};
    // Icon images: a body longer than imageByteLimit is refused, an image declaring a side above
    // imageSourceSideLimit is refused before its pixels are read, and images are read scaled down to fit
    // imageSideLimit. At most imageCacheKiB of pixels are kept.
    static constexpr qint64 imageByteLimit = 512 * 1024;
    static constexpr int imageSourceSideLimit = 1024;
    static constexpr int imageSideLimit = 128;
    static constexpr int imageCacheKiB = 16 * 1024;

    struct Environment {
        // Times each request out; without one the transfer time-out of the network stack does.
        platform::Clock* clock = nullptr;
        // The lookup's address ("…/lookup"); read at each batch.
        std::function<QUrl()> lookupAddress;
        // Whether an icon address from an answer may be kept and shown.
        std::function<bool(const QUrl&)> allowedIconAddress;
        // Its territory is the "country" of the lookup ("US" when it has none).
        QLocale locale = QLocale::system();
    };

    // Loads the stored maps (dictionaries of text by bundle identifier; a stored value that is not one
    // starts its map empty). Without an environment the lookup's address and icon rule are
    // AppLookupAddress's.
    explicit AppIcons(platform::Defaults& standardDefaults);
    AppIcons(platform::Defaults& standardDefaults, Environment environment);
    ~AppIcons();
    AppIcons(const AppIcons&) = delete;
    AppIcons& operator=(const AppIcons&) = delete;

    // The composition root's instance (nullptr until it installs one).
    static AppIcons* shared();
    static void setShared(AppIcons* instance);
    // changed() follows every change of the icon addresses or names.
    AppIconsNotifier* changes() const;

    // The looked-up name, else the built-in table's, else the identifier itself.
    QString name(const QString& bundleId) const;
    // The looked-up icon address when there is one that may be shown; empty otherwise.
    QUrl iconUrl(const QString& bundleId) const;
    const QHash<QString, QString>& urls() const { return m_urls; }
    const QHash<QString, QString>& names() const { return m_names; }
    const QHash<QString, QString>& iconUrls() const { return m_urls; }
    // Records an application's icon address and name as a lookup answer would, and stores both maps.
    void store(const QString& bundleId, const QUrl& iconUrl, const QString& name);
    // The identifiers sent to the lookup in this process or waiting to be sent.
    const QSet<QString>& asked() const { return m_asked; }
    // The built-in names of the phone's own applications (40 entries).
    static const QHash<QString, QString>& builtInNames();

    // Looks up, in the background, every identifier without an icon address that was not asked yet, in
    // batches of at most batchSize one after the other; returns at once. After the last batch both maps
    // are stored.
    void load(const QStringList& bundleIds);
    // The same, finishing when the last batch has been answered (or given up).
    QCoro::Task<void> lookUp(QStringList bundleIds);

    // The icon image of an app, from memory; none when it was not fetched (or could not be).
    std::optional<QImage> cachedImage(const QString& bundleId) const;
    // Fetches the icon image at iconUrl(bundleId) unless it is in memory, and calls `done` with it (or
    // none) on this thread unless `receiver` is gone by then: at once when it is in memory or there is no
    // address. Fetches of one address share one request; a fetch overtaken by clear() gives none.
    void requestImage(const QString& bundleId, QObject* receiver, std::function<void(std::optional<QImage>)> done);
    // A PNG or JPEG body's image, read scaled down to fit imageSideLimit; none for anything else.
    static std::optional<QImage> decodeImage(const QByteArray& body);

    // Empties both maps and `asked` and removes the two defaults keys (on sign-out). Answers of lookups
    // that were running are dropped.
    void clear();

    // The map from identifier to `field` of a lookup answer's "results" (the first value wins); empty
    // for anything that is not such an answer.
    static QHash<QString, QString> parseLookup(const QByteArray& answer, const QString& field);

private:
    struct Answer {
        bool arrived = false;
        int status = 0;
        QByteArray body;
    };
    struct ImageWaiter {
        QPointer<QObject> receiver;
        std::function<void(std::optional<QImage>)> done;
    };
    QCoro::Task<Answer> fetch(QUrl address, qint64 byteLimit);
    QCoro::Task<void> fetchImage(QString address);
    QUrl batchAddress(const QStringList& batch) const;
    void merge(const QHash<QString, QString>& urls, const QHash<QString, QString>& names);
    void save();

    platform::Defaults& m_defaults;
    Environment m_env;
    QHash<QString, QString> m_urls;
    QHash<QString, QString> m_names;
    QSet<QString> m_asked;
    // Icon images by address, costed in KiB.
    QCache<QString, QImage> m_images{imageCacheKiB};
    QHash<QString, QList<ImageWaiter>> m_imageWaiters;
    // Raised by clear(): a lookup started before it drops its answers.
    quint64 m_generation = 0;
    AppIconsNotifier* m_changes;
    QNetworkAccessManager* m_network = nullptr;
    std::shared_ptr<bool> m_alive;
};
