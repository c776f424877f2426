/*
 * Supplies the screens' text and hue helpers, passes on icon addresses and names, and paints app
 * icons. The QML helper connects to the notifier of the shared AppIcons and raises its revision on
 * each change. A binding hands that revision to an icon item, which then loads its image again. An
 * image comes from memory at once or through a callback, and either way ends in a repaint.
 */
#include "managed/ManagedViewHelpers.h"

#include "account/AppIcons.h"
#include "ui-kit/DisplayFormat.h"

#include <QPainter>
#include <QPainterPath>

namespace ManagedView {

int stableHue(const QString& text, int start)
{
    qint64 hue = start;
    // Reducing at each step keeps the value small. From 0, "AB" gives 65, then 65 × 31 + 66 =
    // 2081, which leaves 281.
    for (const char32_t scalar : text.toUcs4())
        hue = (hue * 31 + qint64(scalar)) % 360;
    return int(hue);
}

QString initial(const QString& name)
{
    // Works on whole scalars because a character outside the basic plane takes two QChars, and the
    // first alone would be half a character.
    const QList<uint> scalars = name.toUcs4();
    if (scalars.isEmpty())
        return {};
    const char32_t first = scalars.first();
    return QString::fromUcs4(&first, 1).toUpper();
}

QString durationText(int minutes, const QLocale& locale)
{
    return DisplayFormat::duration(minutes, locale);
}

QString moreCount(int values)
{
    return values > 3 ? QStringLiteral("+%1").arg(values - 3) : QString();
}

} // namespace ManagedView

ManagedViewHelpers::ManagedViewHelpers(QObject* parent)
    : QObject(parent)
{
    follow();
}

QString ManagedViewHelpers::durationText(int minutes)
{
    return DisplayFormat::duration(minutes);
}

void ManagedViewHelpers::follow()
{
    // The shared instance can appear or be replaced after construction, so the lookups call this
    // first. The old notifier is disconnected, so its changes no longer raise the revision.
    AppIcons* icons = AppIcons::shared();
    AppIconsNotifier* changes = icons ? icons->changes() : nullptr;
    if (changes == m_followed)
        return;
    if (m_followed)
        disconnect(m_followed, nullptr, this, nullptr);
    m_followed = changes;
    if (changes) {
        // A destroyed notifier also raises the revision: bindings evaluate again, and their
        // lookups follow whichever instance is shared by then.
        connect(changes, &QObject::destroyed, this, [this] {
            ++m_revision;
            emit iconsChanged();
        });
        connect(changes, &AppIconsNotifier::changed, this, [this] {
            ++m_revision;
            emit iconsChanged();
        });
    }
}

QUrl ManagedViewHelpers::iconAddress(const QString& bundleId)
{
    follow();
    const AppIcons* icons = AppIcons::shared();
    return icons ? icons->iconUrl(bundleId) : QUrl();
}

QString ManagedViewHelpers::appName(const QString& bundleId)
{
    follow();
    const AppIcons* icons = AppIcons::shared();
    return icons ? icons->name(bundleId) : bundleId;
}

AppIconImage::AppIconImage(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void AppIconImage::setBundleId(const QString& bundleId)
{
    if (bundleId == m_bundleId)
        return;
    m_bundleId = bundleId;
    emit bundleIdChanged();
    // Before completion the properties are still being set; componentComplete then loads once with
    // their final values.
    if (isComponentComplete())
        reload();
}

void AppIconImage::setRevision(int revision)
{
    if (revision == m_revision)
        return;
    m_revision = revision;
    emit revisionChanged();
    if (isComponentComplete())
        reload();
}

void AppIconImage::setRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_radius))
        return;
    m_radius = radius;
    emit radiusChanged();
    update();
}

void AppIconImage::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    reload();
}

void AppIconImage::reload()
{
    // Counted up even when no request follows, so a late answer for an earlier app cannot replace
    // the present image. If request 1 answers after request 2 began, 1 no longer equals m_request
    // and is ignored.
    const quint64 request = ++m_request;
    AppIcons* icons = AppIcons::shared();
    if (!icons || m_bundleId.isEmpty()) {
        setImage({});
        return;
    }
    if (const std::optional<QImage> cached = icons->cachedImage(m_bundleId)) {
        setImage(*cached);
        return;
    }
    // Shows nothing rather than another app's image while this one loads.
    setImage({});
    icons->requestImage(m_bundleId, this, [this, request](std::optional<QImage> image) {
        if (request == m_request)
            setImage(image.value_or(QImage()));
    });
}

void AppIconImage::setImage(const QImage& image)
{
    // Going from empty to empty changes nothing visible, so it sends no signal and no repaint.
    if (image.isNull() && m_image.isNull())
        return;
    m_image = image;
    emit imageChanged();
    update();
}

void AppIconImage::paint(QPainter* painter)
{
    if (m_image.isNull())
        return;
    const QRectF bounds(0, 0, width(), height());
    QPainterPath clip;
    clip.addRoundedRect(bounds, m_radius, m_radius);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setClipPath(clip);
    painter->drawImage(bounds, m_image);
}
