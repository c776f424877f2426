#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <optional>

class QJSEngine;
class QQmlEngine;

// The five protection tabs of a selected child device, in the order the tab bar shows them; the raw
// value is the tab's index in that order.
enum class ProtectionTab { socialMedia = 0, appBlocking = 1, screenTime = 2, customSite = 3, securityProtection = 4 };

constexpr std::array<ProtectionTab, 5> protectionTabAllCases()
{
    return {ProtectionTab::socialMedia, ProtectionTab::appBlocking, ProtectionTab::screenTime,
            ProtectionTab::customSite, ProtectionTab::securityProtection};
}

constexpr int protectionTabRawValue(ProtectionTab tab) { return static_cast<int>(tab); }
// 0 to 4; none for any other value.
std::optional<ProtectionTab> protectionTabFromRawValue(int raw);
// The symbol name: "message.fill", "square.grid.3x3.fill", "timer", "globe", and for the security tab
// "shield.pattern.checkered" where the symbol set has it, else "checkerboard.shield".
QString protectionTabIcon(ProtectionTab tab);
// The label's text key: "Social", "Apps", "Time", "Websites", "Security".
QString protectionTabLabel(ProtectionTab tab);

// The tabs for QML.
class ProtectionTabs : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // [{tab (raw value), icon, label (text key)}] in order.
    Q_PROPERTY(QVariantList all READ all CONSTANT)

public:
    static ProtectionTabs* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    static QVariantList all();
    // Whether `raw` names a tab.
    Q_INVOKABLE static bool isTab(int raw) { return protectionTabFromRawValue(raw).has_value(); }
};
