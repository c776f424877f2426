#pragma once

#include <QImage>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The small pieces of arithmetic and text that the managed-device screens share.
namespace ManagedView {

// A hue from 0 to 359 derived from a text, the same on every run and machine: from `start`, for each
// Unicode scalar v of the text, h = (h × 31 + v) mod 360. An empty text gives `start`.
int stableHue(const QString& text, int start = 0);

// The first character (Unicode scalar) of `name` in upper case; a digit or symbol stays as it is; empty
// for an empty name.
QString initial(const QString& name);

// Minutes as a short duration with hours and minutes, zero parts left out: 90 → "1h 30m", 60 → "1h",
// 45 → "45m", 1440 → "24h" (in `locale`'s digits and the selected language's units).
QString durationText(int minutes, const QLocale& locale);

// The count an icon stack shows after its first three icons: "+N" for N more, empty for three or fewer.
QString moreCount(int values);

} // namespace ManagedView

// The managed-device screens' helpers for QML: stableHue, the initials and durations above, and the
// shared AppIcons (its icon addresses and names) with a revision that changes whenever its maps change,
// so that bindings reading it are evaluated again.
class ManagedViewHelpers : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int iconsRevision READ iconsRevision NOTIFY iconsChanged)

public:
    explicit ManagedViewHelpers(QObject* parent = nullptr);

    int iconsRevision() const { return m_revision; }

    Q_INVOKABLE static int stableHue(const QString& text, int start = 0) { return ManagedView::stableHue(text, start); }
    Q_INVOKABLE static QString initial(const QString& name) { return ManagedView::initial(name); }
    // In the display locale.
    Q_INVOKABLE static QString durationText(int minutes);
    Q_INVOKABLE static QString moreCount(int values) { return ManagedView::moreCount(values); }
    // The first three values of an icon stack.
    Q_INVOKABLE static QStringList stackValues(const QStringList& values) { return values.mid(0, 3); }

    // The shared AppIcons' icon address of an app (empty when there is none that may be shown, or no
    // shared instance), and its name (the identifier without a shared instance).
    Q_INVOKABLE QUrl iconAddress(const QString& bundleId);
    Q_INVOKABLE QString appName(const QString& bundleId);

signals:
    void iconsChanged();

private:
    void follow();

    QPointer<QObject> m_followed;
    int m_revision = 0;
};

// The icon image of one app of a managed phone, painted to fill the item and clipped to a rounded
// rectangle of `radius`: from the shared AppIcons' memory at once, else once AppIcons has fetched it
// (within its limits); empty while there is none. It asks again when `bundleId` or `revision` (bind it to
// ManagedViewHelpers.iconsRevision) changes.
class AppIconImage : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString bundleId READ bundleId WRITE setBundleId NOTIFY bundleIdChanged)
    Q_PROPERTY(int revision READ revision WRITE setRevision NOTIFY revisionChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY imageChanged)
    // The image's size in pixels (empty while there is none).
    Q_PROPERTY(QSize imageSize READ imageSize NOTIFY imageChanged)

public:
    explicit AppIconImage(QQuickItem* parent = nullptr);

    QString bundleId() const { return m_bundleId; }
    void setBundleId(const QString& bundleId);
    int revision() const { return m_revision; }
    void setRevision(int revision);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    bool hasImage() const { return !m_image.isNull(); }
    QSize imageSize() const { return m_image.size(); }

    void paint(QPainter* painter) override;

signals:
    void bundleIdChanged();
    void revisionChanged();
    void radiusChanged();
    void imageChanged();

protected:
    void componentComplete() override;

private:
    void reload();
    void setImage(const QImage& image);

    QString m_bundleId;
    int m_revision = 0;
    qreal m_radius = 0;
    QImage m_image;
    // Tells answers of an earlier request from the current one.
    quint64 m_request = 0;
};
