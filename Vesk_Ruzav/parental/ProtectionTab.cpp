/*
 * Gives the protection tabs the form QML reads: each tab's raw value, symbol name and label key
 * are gathered into one map, in the order of protectionTabAllCases(). The lookups here keep no
 * state of their own.
 */
#include "parental/ProtectionTab.h"

#include "ui-kit/SystemSymbols.h"

#include <QStringList>
#include <QVariantMap>

// Searched rather than cast, so that a number such as 5 or -1 gives none instead of an enumerator
// that does not exist. ProtectionTabs::isTab rests on this.
std::optional<ProtectionTab> protectionTabFromRawValue(int raw)
{
    for (ProtectionTab tab : protectionTabAllCases()) {
        if (protectionTabRawValue(tab) == raw)
            return tab;
    }
    return std::nullopt;
}

QString protectionTabIcon(ProtectionTab tab)
{
    switch (tab) {
    case ProtectionTab::socialMedia:
        return QStringLiteral("message.fill");
    case ProtectionTab::appBlocking:
        return QStringLiteral("square.grid.3x3.fill");
    case ProtectionTab::screenTime:
        return QStringLiteral("timer");
    case ProtectionTab::customSite:
        return QStringLiteral("globe");
    case ProtectionTab::securityProtection:
        return availableSymbolName(QStringLiteral("shield.pattern.checkered"), {QStringLiteral("checkerboard.shield")});
    }
    // Reached only by a value outside the enumerators handled above.
    return {};
}

QString protectionTabLabel(ProtectionTab tab)
{
    switch (tab) {
    case ProtectionTab::socialMedia:
        return QStringLiteral("Social");
    case ProtectionTab::appBlocking:
        return QStringLiteral("Apps");
    case ProtectionTab::screenTime:
        return QStringLiteral("Time");
    case ProtectionTab::customSite:
        return QStringLiteral("Websites");
    case ProtectionTab::securityProtection:
        return QStringLiteral("Security");
    }
    return {};
}

// Makes a new object without a parent; the QML engine owns what a singleton's factory returns.
ProtectionTabs* ProtectionTabs::create(QQmlEngine*, QJSEngine*)
{
    return new ProtectionTabs;
}

QVariantList ProtectionTabs::all()
{
    QVariantList tabs;
    for (ProtectionTab tab : protectionTabAllCases()) {
        tabs << QVariantMap{{QStringLiteral("tab"), protectionTabRawValue(tab)},
                            {QStringLiteral("icon"), protectionTabIcon(tab)},
                            {QStringLiteral("label"), protectionTabLabel(tab)}};
    }
    return tabs;
}
