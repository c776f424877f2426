#include "managed/ManagedViewHelpers.h"

#include "account/AppIcons.h"
#include "ui-kit/DisplayFormat.h"

namespace ManagedView {

int stableHue(const QString& text, int start)
{
    qint64 hue = start;
    for (const char32_t scalar : text.toUcs4())
        hue = (hue * 31 + qint64(scalar)) % 360;
    return int(hue);
}

QString initial(const QString& name)
{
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
    AppIcons* icons = AppIcons::shared();
    AppIconsNotifier* changes = icons ? icons->changes() : nullptr;
    if (changes == m_followed)
        return;
    if (m_followed)
        disconnect(m_followed, nullptr, this, nullptr);
    m_followed = changes;
    if (changes) {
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
