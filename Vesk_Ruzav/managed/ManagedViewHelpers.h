#pragma once

#include <QLocale>
#include <QObject>
#include <QPointer>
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
