#pragma once

#include "backend/ParentalFeatureCatalog.h"
#include "backend/Restriction.h"
#include "block-editor/InstalledApp.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace platform {
class Clock;
class Timer;
} // namespace platform

// What the five protection tabs show of a child device's state: application names, the pills of
// blocked applications, the time left of quick blocks, the subtitles and counts of the cards, the
// platforms of the social tab and the security protections. Pure functions of the device editor's
// state; the QML singleton `ParentalTabText` offers them to the tabs in the forms the editor
// publishes (item maps, installed-application maps).
//
// Texts called "keys" are looked up by the screens (qsTrId) and may carry "%lld" for a count; every
// other text is shown as it is.
namespace ParentalTabs {

// ---- Names --------------------------------------------------------------------------------------

// Every word (a run between spaces, tabs or line ends) with its first character upper-cased and the
// rest lower-cased: "whatsApp business" -> "Whatsapp Business".
QString capitalizedWords(const QString& text);

// The name of a blocked application's row: the installed application with that package (compared
// without case) when it has a name, capitalised; else the known application the package names
// ("com.twitter.android" -> "X"); else the package's last part capitalised ("com.example.notes" ->
// "Notes").
QString rowAppName(const QString& packageName, const QList<InstalledApp>& installedApps);

// A social application's tile: its name, else the known application's name, else "App"; the image
// asset ("youtube", "instagram", "facebook", "whatsapp", "telegram") or "" for the letter circle.
QString tileDisplayName(const InstalledApp& app);
QString tileAsset(const QString& packageName);

// The name of a usage limit's row and edit card: the installed application with exactly that package
// when it has a name; else the package's last part capitalised.
QString usageLimitAppName(const QString& packageName, const QList<InstalledApp>& installedApps);

// ---- Times --------------------------------------------------------------------------------------

// A stored "HH:mm" on the 12-hour clock ("21:05" -> "9:05 PM"); any other text unchanged.
QString formatTime(const QString& text);
// The time left of a quick block from its seconds: "59m left", "2h 5m left", "2d 3h left".
QString formatRemaining(qint64 seconds);

// A start time written as an internet date-time, with or without fractional seconds; nothing for
// any other form.
std::optional<QDateTime> parseStartTimestamp(const QString& text);
// The end of a QUICK item with a readable start and a duration; nothing for any other item (and for a
// duration whose seconds do not fit 64 bits: such a block never ends here).
std::optional<QDateTime> quickBlockEnd(const RestrictedItem& item);
// A quick block whose end is at or before `now`: the device editor's rule
// (ChildDeviceControlViewModel::isQuickBlockExpired), which also decides what its clean-up removes.
bool isQuickBlockExpired(const RestrictedItem& item, const QDateTime& now);

// The row's judgement of a quick block at `now`: its time left, or expired. Items that are not
// counting down (not QUICK, no start, no duration, an unreadable start) give ("", false).
struct RemainingTime {
    QString text;
    bool isExpired = false;
    bool operator==(const RemainingTime&) const = default;
};
RemainingTime remainingTime(const RestrictedItem& item, const QDateTime& now);

// ---- The blocked-app row's pill ---------------------------------------------------------------

struct ModePill {
    QString symbol;
    QString label; // shown as it is
    QString color; // "green", "gray", "red" or "blue"
    bool operator==(const ModePill&) const = default;
};
ModePill modePill(const RestrictedItem& item, bool isExpired, const QString& remainingTime);

// ---- The apps tab -------------------------------------------------------------------------------

// The 17 package names that count as social-media applications.
const QStringList& socialMediaPackages();
// The device's applications (system ones included, in order, each once) whose package contains one
// of them, without case.
QList<InstalledApp> installedSocialMediaApps(const QList<InstalledApp>& installedApps);

// A text key with its count.
struct CountedKey {
    QString key;
    qint64 count = 0;
    bool operator==(const CountedKey&) const = default;
};
// "Blocking %lld apps" (apps found and the group block on), "No social media apps installed" (none
// found), "%lld apps available" (found, off). Only an Android child reports its applications
// (`reportsApps`); for any other device nothing is counted: "Blocking social media apps" (on) or
// "Blocks the social media apps the device has" (off).
CountedKey groupBlockSubtitle(qsizetype socialAppCount, bool enabled, bool reportsApps = true);

// The blocked applications the list shows: neither daily limits nor quick blocks over at `now`.
QList<RestrictedItem> activeBlockedApps(const QList<RestrictedItem>& blockedApps, const QDateTime& now);

// ---- The screen-time tab ------------------------------------------------------------------------

// The limit of a usage-limit item in short form ("45m", "2h", "1.5h"); 0m for other items.
QString formatLimitMinutes(const RestrictedItem& item);
// The minutes the edit card starts from: the limit, or 60 for an item that is not a limit.
int editLimitMinutes(const RestrictedItem& item);
// "1 app with limits", "3 apps with limits", "No limits configured yet" or "Set daily usage caps on
// specific apps"; shown as it is.
QString usageLimitSubtitle(bool enabled, qsizetype limitCount);

// ---- The websites tab ---------------------------------------------------------------------------

// The parent's typed website checked for adding: the host it stands for, or the alert's message key
// ("This URL is already blocked") when the list holds it in any letter case. Both empty when the text
// is not a host (the domain field shows its own hint).
struct NewSite {
    QString domain;
    QString errorKey;
    bool operator==(const NewSite&) const = default;
};
NewSite checkNewSite(const QString& typed, const QStringList& blockedUrls);

// ---- The social and security tabs ---------------------------------------------------------------

// The row symbol of a social feature: "play.rectangle", "film", "minus.magnifyingglass", "eye.slash",
// else "nosign".
QString featureSymbol(const QString& featureId);
// "YouTube", "Instagram", "Facebook", "Telegram", "WhatsApp".
QString platformName(SocialMediaPlatform platform);
// The logo's colour name: "red", "purple", "blue", "cyan", "green".
QString platformColor(SocialMediaPlatform platform);
// The four strict protections in the order the security tab shows them.
QList<FeatureConfig> securityFeatures();

// ---- Item maps as the device editor publishes them --------------------------------------------

RestrictedItem itemFromMap(const QVariantMap& map);
InstalledApp installedAppFromMap(const QVariantMap& map);
QList<InstalledApp> installedAppsFromList(const QVariantList& list);
QVariantMap installedAppToMap(const InstalledApp& app);

} // namespace ParentalTabs

// The tabs' texts and rules for QML (a singleton). The current time is the shared environment's; without
// one no quick block counts as over (nothing is removed for it) and none shows a time left.
class ParentalTabText : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    struct Environment {
        // The clock whose timers refresh the rows (every 60 seconds).
        platform::Clock* clock = nullptr;
        // The time quick blocks are judged by: the same trusted time as the device editor's; the clock's
        // time when none is given.
        std::function<QDateTime()> now;
    };
    // Installed by the composition root.
    static void setSharedEnvironment(std::optional<Environment> environment);
    static const std::optional<Environment>& sharedEnvironment();
    // The environment's time, nothing without one.
    static std::optional<QDateTime> now();

    explicit ParentalTabText(QObject* parent = nullptr);

    // `installedApps`: [{packageName, appName, isSystemApp}]; `item`: an item map of the editor.
    Q_INVOKABLE QString rowAppName(const QString& packageName, const QVariantList& installedApps) const;
    Q_INVOKABLE QString initial(const QString& name) const { return name.left(1).toUpper(); }
    Q_INVOKABLE QString tileDisplayName(const QVariantMap& app) const;
    Q_INVOKABLE QString tileAsset(const QString& packageName) const;
    Q_INVOKABLE QString usageLimitAppName(const QString& packageName, const QVariantList& installedApps) const;
    Q_INVOKABLE QString formatTime(const QString& text) const { return ParentalTabs::formatTime(text); }
    // {symbol, label, color}
    Q_INVOKABLE QVariantMap modePill(const QVariantMap& item, bool isExpired, const QString& remainingTime) const;
    Q_INVOKABLE QVariantList installedSocialMediaApps(const QVariantList& installedApps) const;
    // {key, count}
    // `deviceType`: the device's raw type ("ANDROID", "MAC", ...).
    Q_INVOKABLE QVariantMap groupBlockSubtitle(int socialAppCount, bool enabled, const QString& deviceType) const;
    // Judged at the environment's time; without one, every item that is not a limit.
    Q_INVOKABLE QVariantList activeBlockedApps(const QVariantList& blockedApps) const;
    Q_INVOKABLE QString formatLimitMinutes(const QVariantMap& item) const;
    Q_INVOKABLE QString usageLimitSubtitle(bool enabled, int limitCount) const
    {
        return ParentalTabs::usageLimitSubtitle(enabled, limitCount);
    }
    // {domain, errorKey}
    Q_INVOKABLE QVariantMap checkNewSite(const QString& typed, const QStringList& blockedUrls) const;
    // [{raw, name, asset, color, features: [{featureId, title, symbol}]}] in the tab's order.
    Q_INVOKABLE QVariantList platforms() const;
    // [{featureId, title, description, iconName}] in the tab's order.
    Q_INVOKABLE QVariantList securityFeatures() const;
};

// The time left of one quick block, kept current for its row: judged when the item is set and then
// every 60 seconds on the environment's clock; `expired` is emitted once, the first time the block is
// seen over, however many refreshes follow. Without an environment it shows nothing and never expires.
class QuickBlockCountdown : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // An item map of the editor.
    Q_PROPERTY(QVariantMap item READ item WRITE setItem NOTIFY itemChanged)
    Q_PROPERTY(QString remainingTime READ remainingTime NOTIFY changed)
    Q_PROPERTY(bool isExpired READ isExpired NOTIFY changed)

public:
    static constexpr std::chrono::seconds refreshInterval{60};

    explicit QuickBlockCountdown(QObject* parent = nullptr);
    ~QuickBlockCountdown() override;

    QVariantMap item() const { return m_itemMap; }
    void setItem(const QVariantMap& item);
    QString remainingTime() const { return m_state.text; }
    bool isExpired() const { return m_state.isExpired; }

    // Judges the block again now.
    Q_INVOKABLE void refresh();

signals:
    void itemChanged();
    void changed();
    void expired();

private:
    QVariantMap m_itemMap;
    RestrictedItem m_item;
    ParentalTabs::RemainingTime m_state;
    bool m_hasTriggeredExpiry = false;
    std::unique_ptr<platform::Timer> m_timer;
};
