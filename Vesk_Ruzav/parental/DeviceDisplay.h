#pragma once

#include "parental/ChildDevice.h"

#include <QDateTime>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QTimeZone>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QJSEngine;
class QQmlEngine;

// How the parental screens show a child device and what it reports: the device type's symbol and platform
// label, a permission's label and fallback description, a grant state's mark, a name's initial, and the
// "Updated" date of a permission status. Labels and descriptions are shown verbatim (not translated).
namespace DeviceDisplay {

// "iphone" (Android, iOS), "desktopcomputer" (Mac, desktop), "globe" (web).
QString deviceSymbol(DeviceType type);
// "Android", "iOS", "Mac", "Web", "Desktop".
QString platformLabel(DeviceType type);
// "Notifications", "Accessibility", ...
QString permissionLabel(PermissionType type);
// What a permission entry without a description shows.
QString permissionDefaultDescription(PermissionType type);
// "checkmark", "minus", "questionmark".
QString grantSymbol(PermissionGrantStatus status);
// "green" (granted), "red" (denied), "orange" (unknown).
QString grantColorName(PermissionGrantStatus status);
// The first character (a whole grapheme: an accented letter or an emoji stays whole) of `name`,
// upper-cased; empty for an empty name.
QString initial(const QString& name);

// An ISO 8601 internet date-time ("2026-03-04T10:15:30.250Z" or without the fraction; a zone is
// required), or none.
std::optional<QDateTime> parseInternetDateTime(const QString& text);
// The date text after "Updated: ": a parsed date-time in `locale`'s abbreviated date ("Mar 4, 2026")
// and short time, in `zone`; a text that does not parse, unchanged.
QString updatedDateText(const QString& text, const QLocale& locale, const QTimeZone& zone);

} // namespace DeviceDisplay

// The same for QML, from raw values ("ANDROID", "NOTIFICATION", "GRANTED"); an unknown raw value gives
// an empty text.
class DeviceDisplayText : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(DeviceDisplay)
    QML_SINGLETON

public:
    static DeviceDisplayText* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    Q_INVOKABLE static QString deviceSymbol(const QString& deviceType);
    Q_INVOKABLE static QString platformLabel(const QString& deviceType);
    Q_INVOKABLE static QString initial(const QString& name) { return DeviceDisplay::initial(name); }
};
