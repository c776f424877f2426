/*
 * Maps the enum values of a child device to fixed English labels, symbol names and colour names,
 * and shortens its name and timestamps for display. The lookups are independent switches without
 * shared state, and a value outside their cases gives a null string. updatedDateText() builds on
 * parseInternetDateTime() and falls back to the raw text when that finds no date. The QML class at
 * the end first turns a raw string into the enum, then calls the same lookups.
 */
#include "parental/DeviceDisplay.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

namespace DeviceDisplay {

QString deviceSymbol(DeviceType type)
{
    // The switch has no default branch, so a compiler can warn about an enumerator added without a
    // case here; such a value would reach the empty return below.
    switch (type) {
    case DeviceType::android:
    case DeviceType::ios:
        return QStringLiteral("iphone");
    case DeviceType::mac:
    case DeviceType::desktop:
        return QStringLiteral("desktopcomputer");
    case DeviceType::web:
        return QStringLiteral("globe");
    }
    return {};
}

QString platformLabel(DeviceType type)
{
    switch (type) {
    case DeviceType::android:
        return QStringLiteral("Android");
    case DeviceType::ios:
        return QStringLiteral("iOS");
    case DeviceType::mac:
        return QStringLiteral("Mac");
    case DeviceType::web:
        return QStringLiteral("Web");
    case DeviceType::desktop:
        return QStringLiteral("Desktop");
    }
    return {};
}

QString permissionLabel(PermissionType type)
{
    switch (type) {
    case PermissionType::notification:
        return QStringLiteral("Notifications");
    case PermissionType::accessibility:
        return QStringLiteral("Accessibility");
    case PermissionType::overlay:
        return QStringLiteral("Display Over Apps");
    case PermissionType::usageStats:
        return QStringLiteral("Usage Stats");
    case PermissionType::dnd:
        return QStringLiteral("Do Not Disturb");
    case PermissionType::batteryOptimization:
        return QStringLiteral("Battery Optimization");
    case PermissionType::admin:
        return QStringLiteral("Device Admin");
    }
    return {};
}

QString permissionDefaultDescription(PermissionType type)
{
    // Only the type is known here, so the wording is the same whether the permission is granted or
    // denied.
    switch (type) {
    case PermissionType::notification:
        return QStringLiteral("Notification permission granted");
    case PermissionType::accessibility:
        return QStringLiteral("Accessibility service enabled");
    case PermissionType::overlay:
        return QStringLiteral("Display over other apps");
    case PermissionType::usageStats:
        return QStringLiteral("Usage stats permission");
    case PermissionType::dnd:
        return QStringLiteral("Do not disturb access");
    case PermissionType::batteryOptimization:
        return QStringLiteral("Battery optimization disabled");
    case PermissionType::admin:
        return QStringLiteral("Device administrator");
    }
    return {};
}

QString grantSymbol(PermissionGrantStatus status)
{
    switch (status) {
    case PermissionGrantStatus::granted:
        return QStringLiteral("checkmark");
    case PermissionGrantStatus::denied:
        return QStringLiteral("minus");
    case PermissionGrantStatus::unknown:
        return QStringLiteral("questionmark");
    }
    return {};
}

QString grantColorName(PermissionGrantStatus status)
{
    switch (status) {
    case PermissionGrantStatus::granted:
        return QStringLiteral("green");
    case PermissionGrantStatus::denied:
        return QStringLiteral("red");
    case PermissionGrantStatus::unknown:
        return QStringLiteral("orange");
    }
    return {};
}

QString initial(const QString& name)
{
    if (name.isEmpty())
        return {};
    // A grapheme can span several UTF-16 units. For "e" followed by a combining accent the
    // boundary is 2, so both units are kept; a fixed cut at 1 would lose the accent.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name);
    const qsizetype end = graphemes.toNextBoundary();
    return name.left(end > 0 ? end : 1).toUpper();
}

std::optional<QDateTime> parseInternetDateTime(const QString& text)
{
    // With fractional seconds first, then without; the zone (Z or an offset) is part of the form.
    static const QRegularExpression withFraction(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}\\.\\d+(Z|[+-]\\d{2}:\\d{2})$"));
    static const QRegularExpression withoutFraction(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}(Z|[+-]\\d{2}:\\d{2})$"));
    // The patterns enforce the zone, because Qt's ISO parser also accepts a text without one and
    // reads it as local time.
    for (const QRegularExpression* form : {&withFraction, &withoutFraction}) {
        if (!form->match(text).hasMatch())
            continue;
        // The pattern checks the shape only; the parse rejects impossible values. Month 13 in
        // "2026-13-04T10:15:30Z" matches the second form but gives an invalid date-time, so the
        // result is none.
        const QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (parsed.isValid())
            return parsed;
    }
    return std::nullopt;
}

QString updatedDateText(const QString& text, const QLocale& locale, const QTimeZone& zone)
{
    const std::optional<QDateTime> parsed = parseInternetDateTime(text);
    if (!parsed)
        return text;
    // Convert before splitting into date and time, since the zone can move the day: 23:30Z on
    // March 4 is 01:30 on March 5 at +02:00.
    const QDateTime local = parsed->toTimeZone(zone);
    // The abbreviated date: the locale's long date without the weekday, the month's name shortened.
    QString dateFormat = locale.dateFormat(QLocale::LongFormat);
    static const QRegularExpression weekday(QStringLiteral("d{4}[\\s,،]*"));
    // A long format "dddd, MMMM d, yyyy" becomes "MMMM d, yyyy" here and "MMM d, yyyy" on the next
    // line. Where the weekday comes last, the space left before it goes with trimmed().
    dateFormat.remove(weekday);
    dateFormat.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    return locale.toString(local.date(), dateFormat.trimmed()) + QLatin1Char(' ')
        + locale.toString(local.time(), QLocale::ShortFormat);
}

} // namespace DeviceDisplay

DeviceDisplayText* DeviceDisplayText::create(QQmlEngine*, QJSEngine*)
{
    return new DeviceDisplayText;
}

QString DeviceDisplayText::deviceSymbol(const QString& deviceType)
{
    // An unknown raw value ends as a null string, which QML sees as empty text.
    const std::optional<DeviceType> type = deviceTypeFromRawValue(deviceType);
    return type ? DeviceDisplay::deviceSymbol(*type) : QString();
}

QString DeviceDisplayText::platformLabel(const QString& deviceType)
{
    const std::optional<DeviceType> type = deviceTypeFromRawValue(deviceType);
    return type ? DeviceDisplay::platformLabel(*type) : QString();
}
