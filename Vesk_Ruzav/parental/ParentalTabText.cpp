/*
 * Turns a child device's applications, restrictions and features into the texts, symbols and
 * colours of the parental tabs. The ParentalTabs functions do the work on typed values and take
 * the current time as an argument; ParentalTabText wraps them for QML, converting maps to those
 * types and back. The time comes from one shared environment, which has to be installed before a
 * QuickBlockCountdown is made, since the countdown takes its timer from it. The countdown then
 * recomputes its state at each tick and signals only what has changed.
 */
#include "parental/ParentalTabText.h"

#include "block-editor/UsageLimitSheets.h"
#include "parental/ChildDeviceControlViewModel.h"
#include "platform/Clock.h"
#include "websites/DomainEntry.h"

#include <QRegularExpression>

#include <array>
#include <limits>

namespace ParentalTabs {

namespace {

// One line of a name table: a package matches when it contains at least one of the `contains`
// parts. The parts must be in lower case, because knownApp lowers only the package name. `asset`
// stays empty in the row table, which is used for names alone.
struct KnownApp {
    QStringList contains;
    QString name;
    QString asset;
};

// The applications a row names without an installed name; the first line that matches wins.
const std::array<KnownApp, 11>& rowKnownApps()
{
    static const std::array<KnownApp, 11> table{{
        {{"chrome"}, "Chrome", {}},
        {{"youtube"}, "YouTube", {}},
        {{"instagram"}, "Instagram", {}},
        {{"facebook"}, "Facebook", {}},
        {{"whatsapp"}, "WhatsApp", {}},
        {{"telegram"}, "Telegram", {}},
        {{"tiktok"}, "TikTok", {}},
        {{"twitter", "x.android"}, "X", {}},
        {{"snapchat"}, "Snapchat", {}},
        {{"pinterest"}, "Pinterest", {}},
        {{"reddit"}, "Reddit", {}},
    }};
    return table;
}

// The applications a tile draws with their own picture.
const std::array<KnownApp, 5>& tileKnownApps()
{
    static const std::array<KnownApp, 5> table{{
        {{"youtube"}, "YouTube", "youtube"},
        {{"instagram"}, "Instagram", "instagram"},
        {{"facebook"}, "Facebook", "facebook"},
        {{"whatsapp"}, "WhatsApp", "whatsapp"},
        {{"telegram"}, "Telegram", "telegram"},
    }};
    return table;
}

// Matches by substring, so "com.google.android.apps.youtube.music" is found as "YouTube". The
// returned pointer leads into the caller's table; it stays valid because both tables are
// function-local statics.
template <typename Table>
const KnownApp* knownApp(const Table& table, const QString& packageName)
{
    const QString lower = packageName.toLower();
    for (const KnownApp& app : table) {
        for (const QString& part : app.contains) {
            if (lower.contains(part))
                return &app;
        }
    }
    return nullptr;
}

// "com.reddit.frontpage" gives "frontpage"; a name without a dot is returned whole, and one that
// ends in a dot gives an empty text.
QString lastPart(const QString& packageName)
{
    const qsizetype dot = packageName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? packageName : packageName.mid(dot + 1);
}

} // namespace

// Lowers the whole text first, then raises the first character of each word. Only space, tab, line
// feed and carriage return separate words, so "PHOTO half-size" becomes "Photo Half-size".
QString capitalizedWords(const QString& text)
{
    QString result = text.toLower();
    bool wordStart = true;
    for (qsizetype i = 0; i < result.size(); ++i) {
        const QChar c = result.at(i);
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            wordStart = true;
            continue;
        }
        if (wordStart)
            result[i] = c.toUpper();
        wordStart = false;
    }
    return result;
}

// Tries three sources in turn: the installed name, the table of known applications, the last part
// of the package. The package is compared without regard to case, and names from the table keep
// their own capitals, as in "TikTok". An unknown "org.sample.notes" becomes "Notes".
QString rowAppName(const QString& packageName, const QList<InstalledApp>& installedApps)
{
    const QString lower = packageName.toLower();
    for (const InstalledApp& app : installedApps) {
        if (app.packageName.toLower() == lower) {
            if (!app.appName.isEmpty())
                return capitalizedWords(app.appName);
            // The first entry for the package decides: when its name is empty the search ends and
            // the fallbacks below take over.
            break;
        }
    }
    if (const KnownApp* known = knownApp(rowKnownApps(), packageName))
        return known->name;
    return capitalizedWords(lastPart(packageName));
}

// Unlike rowAppName, this leaves the installed name as the device reports it and falls back to a
// fixed word, not to a part of the package.
QString tileDisplayName(const InstalledApp& app)
{
    if (!app.appName.isEmpty())
        return app.appName;
    if (const KnownApp* known = knownApp(tileKnownApps(), app.packageName))
        return known->name;
    return QStringLiteral("App");
}

// An empty result means that the application has no picture of its own in the table.
QString tileAsset(const QString& packageName)
{
    const KnownApp* known = knownApp(tileKnownApps(), packageName);
    return known ? known->asset : QString();
}

// Differs from rowAppName in three ways: the package must match in exact case, the installed name
// is not recased, and the table of known applications is not asked. Without an installed name
// "com.facebook.katana" therefore gives "Katana" here and "Facebook" in a row.
QString usageLimitAppName(const QString& packageName, const QList<InstalledApp>& installedApps)
{
    for (const InstalledApp& app : installedApps) {
        if (app.packageName == packageName) {
            if (!app.appName.isEmpty())
                return app.appName;
            break;
        }
    }
    return capitalizedWords(lastPart(packageName));
}

// Reads the hour and the minute and ignores further pieces: "13:05:00" gives "1:05 PM", "00:15"
// gives "12:15 AM" and "12:00" gives "12:00 PM". A text with fewer than two pieces, or with one of
// the first two not a number, comes back unchanged.
QString formatTime(const QString& text)
{
    const QStringList pieces = text.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (pieces.size() < 2)
        return text;
    bool hourOk = false;
    bool minuteOk = false;
    const int hour = pieces.at(0).toInt(&hourOk, 10);
    const int minute = pieces.at(1).toInt(&minuteOk, 10);
    if (!hourOk || !minuteOk)
        return text;
    const int twelve = hour == 0 ? 12 : (hour > 12 ? hour - 12 : hour);
    return QString::asprintf("%d:%02d %s", twelve, minute, hour < 12 ? "AM" : "PM");
}

// Rounds down at each step and shows at most two units. 59 seconds give "0m left", 5400 give "1h
// 30m left", and 100000 are 1666 minutes, shown as "1d 3h left" with the remaining 46 minutes
// dropped.
QString formatRemaining(qint64 seconds)
{
    const qint64 minutes = seconds / 60;
    const qint64 days = minutes / 1440;
    const qint64 hours = (minutes % 1440) / 60;
    const qint64 rest = minutes % 60;
    if (minutes < 60)
        return QStringLiteral("%1m left").arg(rest);
    if (minutes < 1440)
        return rest == 0 ? QStringLiteral("%1h left").arg(hours) : QStringLiteral("%1h %2m left").arg(hours).arg(rest);
    return hours == 0 ? QStringLiteral("%1d left").arg(days) : QStringLiteral("%1d %2h left").arg(days).arg(hours);
}

std::optional<QDateTime> parseStartTimestamp(const QString& text)
{
    // An internet date-time: a full date, "T", a full time with or without a fraction, and "Z" or an
    // offset. Qt's ISO reading alone would also take a space for "T" or a missing zone.
    static const QRegularExpression form(QStringLiteral(
        "^\\d{4}-\\d{2}-\\d{2}[Tt]\\d{2}:\\d{2}:\\d{2}(\\.\\d+)?([Zz]|[+-]\\d{2}:\\d{2})$"));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    // The form above also admits a small "t" and "z"; raising them gives Qt's reader a single
    // spelling.
    QString normalised = text.toUpper();
    const QDateTime parsed = QDateTime::fromString(normalised, Qt::ISODateWithMs);
    // The form checks only the digits' places, so a month 13 passes it and is turned away here.
    if (!parsed.isValid())
        return std::nullopt;
    return parsed.toUTC();
}

// The moment a quick block ends, in UTC: a start of 10:00Z with a duration of 30 adds 1800000 ms
// and gives 10:30Z. Nothing is returned for another mode, or for a missing or unreadable start or
// a missing duration, so callers must treat "no end" as a case of its own.
std::optional<QDateTime> quickBlockEnd(const RestrictedItem& item)
{
    if (item.blockingMode != BlockingMode::quick || !item.startTimestamp || !item.duration)
        return std::nullopt;
    const std::optional<QDateTime> start = parseStartTimestamp(*item.startTimestamp);
    if (!start)
        return std::nullopt;
    const qint64 minutes = *item.duration;
    // Milliseconds of the duration, when they fit.
    constexpr qint64 limit = std::numeric_limits<qint64>::max() / 60000;
    // Tested before the multiplication, because overflow of a signed integer is undefined
    // behaviour and could not be detected afterwards.
    if (minutes > limit || minutes < -limit)
        return std::nullopt;
    return start->addMSecs(minutes * 60000);
}

bool isQuickBlockExpired(const RestrictedItem& item, const QDateTime& now)
{
    // The device editor's rule, which also decides what its removal of expired blocks removes.
    return ChildDeviceControlViewModel::isQuickBlockExpired(item, now);
}

// Gives "Expired", a countdown, or the default state when there is nothing to count. With an end
// at 10:30:00 and now at 10:28:30, 90000 ms become 90 seconds and the text is "1m left".
RemainingTime remainingTime(const RestrictedItem& item, const QDateTime& now)
{
    if (isQuickBlockExpired(item, now))
        return {QStringLiteral("Expired"), true};
    const std::optional<QDateTime> end = quickBlockEnd(item);
    // Reached when the expiry rule has not called the block ended. The comparison with the end
    // keeps a negative time from being formatted.
    if (!end || !end->isValid() || now >= *end)
        return {};
    return {formatRemaining(now.msecsTo(*end) / 1000), false};
}

// Symbol, label and colour of a row's mode. The caller passes the expiry and the remaining text,
// so this function needs no clock.
ModePill modePill(const RestrictedItem& item, bool isExpired, const QString& remaining)
{
    if (!item.blockingMode)
        return {QStringLiteral("nosign"), QStringLiteral("Blocked"), QStringLiteral("red")};
    switch (*item.blockingMode) {
    case BlockingMode::quick: {
        // The order matters: expiry wins over a remaining text, and that over the planned length.
        // A block of 30 minutes whose remaining time is unknown reads "30 min"; one without a
        // duration reads "Quick block".
        QString label;
        if (isExpired)
            label = QStringLiteral("Expired");
        else if (!remaining.isEmpty())
            label = remaining;
        else if (!item.duration)
            label = QStringLiteral("Quick block");
        else
            label = QStringLiteral("%1 min").arg(*item.duration);
        return {QStringLiteral("timer"), label, isExpired ? QStringLiteral("gray") : QStringLiteral("green")};
    }
    case BlockingMode::always:
        return {QStringLiteral("nosign"), QStringLiteral("Always blocked"), QStringLiteral("red")};
    case BlockingMode::schedule: {
        QString label = QStringLiteral("Scheduled");
        // Only the first schedule can name the pill: schedules "School" and "Sleep" show "School".
        // If the first has no name, the label stays "Scheduled" even when a later one has a name.
        if (!item.schedules.isEmpty() && item.schedules.first().name && !item.schedules.first().name->isEmpty())
            label = *item.schedules.first().name;
        return {QStringLiteral("clock.fill"), label, QStringLiteral("blue")};
    }
    }
    return {};
}

// The entries are searched for inside an installed package name, so each also covers longer names
// that contain it.
const QStringList& socialMediaPackages()
{
    static const QStringList packages{
        "com.facebook.katana",      "com.instagram.android",
        "com.twitter.android",      "com.snapchat.android",
        "com.zhiliaoapp.musically", "com.zhiliaoapp.musically.go",
        "com.pinterest",            "com.reddit.frontpage",
        "com.facebook.orca",        "com.facebook.lite",
        "com.instagram.lite",       "com.twitter.android.lite",
        "com.facebook.mlite",       "com.google.android.youtube",
        "com.google.android.youtube.lite", "com.google.android.apps.youtube.kids",
        "com.google.android.apps.youtube.music",
    };
    return packages;
}

QList<InstalledApp> installedSocialMediaApps(const QList<InstalledApp>& installedApps)
{
    QList<InstalledApp> found;
    for (const InstalledApp& app : installedApps) {
        const QString lower = app.packageName.toLower();
        for (const QString& package : socialMediaPackages()) {
            if (lower.contains(package.toLower())) {
                found << app;
                // Stops at the first match so that an application is listed once:
                // "com.google.android.youtube.lite" contains two of the entries.
                break;
            }
        }
    }
    return found;
}

// Returns the text with its "%lld" placeholder still in it and the count beside it, so that the
// caller can look up the text by key before it puts the number in.
CountedKey groupBlockSubtitle(qsizetype socialAppCount, bool enabled, bool reportsApps)
{
    // Decided before the count is looked at: a device that does not report its applications would
    // give 0 and be described as having none installed.
    if (!reportsApps)
        return {enabled ? QStringLiteral("Blocking social media apps")
                        : QStringLiteral("Blocks the social media apps the device has"),
                0};
    if (socialAppCount > 0 && enabled)
        return {QStringLiteral("Blocking %lld apps"), socialAppCount};
    // Zero applications give this text whether the block is on or off; the last line is left for a
    // positive count with the block off.
    if (socialAppCount == 0)
        return {QStringLiteral("No social media apps installed"), 0};
    return {QStringLiteral("%lld apps available"), socialAppCount};
}

QList<RestrictedItem> activeBlockedApps(const QList<RestrictedItem>& blockedApps, const QDateTime& now)
{
    QList<RestrictedItem> active;
    for (const RestrictedItem& item : blockedApps) {
        if (!item.isUsageLimit() && !isQuickBlockExpired(item, now))
            active << item;
    }
    return active;
}

// 45 gives "45m", 120 gives "2h", 90 gives "1.5h" and 100 gives "1.7h". An item that is not a
// limit, or has no duration, counts as 0 and gives "0m".
QString formatLimitMinutes(const RestrictedItem& item)
{
    const qint64 minutes = item.isUsageLimit() && item.duration ? *item.duration : 0;
    if (minutes < 60)
        return QStringLiteral("%1m").arg(minutes);
    if (minutes % 60 == 0)
        return QStringLiteral("%1h").arg(minutes / 60);
    return QString::asprintf("%.1fh", double(minutes) / 60.0);
}

int editLimitMinutes(const RestrictedItem& item)
{
    // The upper bound keeps the narrowing to int from changing the value; a larger duration, like
    // a missing one, opens the editor at 60.
    if (item.isUsageLimit() && item.duration && *item.duration <= std::numeric_limits<int>::max())
        return int(*item.duration);
    return 60;
}

// The count matters only while limits are on: 1 gives "1 app with limits", 3 gives "3 apps with
// limits". When they are off the general text is shown, even if limits exist.
QString usageLimitSubtitle(bool enabled, qsizetype limitCount)
{
    if (enabled && limitCount > 0)
        return QStringLiteral("%1 app%2 with limits").arg(limitCount).arg(limitCount == 1 ? "" : "s");
    if (enabled)
        return QStringLiteral("No limits configured yet");
    return QStringLiteral("Set daily usage caps on specific apps");
}

// A typed text that is no domain returns the default result. Otherwise one field is filled: the
// error for a site already in the list, or the domain as validatedDomain returned it. The
// comparison ignores case but needs the whole text to be equal.
NewSite checkNewSite(const QString& typed, const QStringList& blockedUrls)
{
    const std::optional<QString> domain = validatedDomain(typed);
    if (!domain)
        return {};
    const QString lower = domain->toLower();
    for (const QString& url : blockedUrls) {
        if (url.toLower() == lower)
            return {QString(), QStringLiteral("This URL is already blocked")};
    }
    return {*domain, QString()};
}

QString featureSymbol(const QString& featureId)
{
    if (featureId == QLatin1String("youtube_shorts"))
        return QStringLiteral("play.rectangle");
    if (featureId == QLatin1String("instagram_reels") || featureId == QLatin1String("facebook_reels"))
        return QStringLiteral("film");
    if (featureId == QLatin1String("telegram_search"))
        return QStringLiteral("minus.magnifyingglass");
    if (featureId == QLatin1String("whatsapp_status"))
        return QStringLiteral("eye.slash");
    return QStringLiteral("nosign");
}

QString platformName(SocialMediaPlatform platform)
{
    switch (platform) {
    case SocialMediaPlatform::youtube:
        return QStringLiteral("YouTube");
    case SocialMediaPlatform::instagram:
        return QStringLiteral("Instagram");
    case SocialMediaPlatform::facebook:
        return QStringLiteral("Facebook");
    case SocialMediaPlatform::telegram:
        return QStringLiteral("Telegram");
    case SocialMediaPlatform::whatsapp:
        return QStringLiteral("WhatsApp");
    }
    return {};
}

QString platformColor(SocialMediaPlatform platform)
{
    switch (platform) {
    case SocialMediaPlatform::youtube:
        return QStringLiteral("red");
    case SocialMediaPlatform::instagram:
        return QStringLiteral("purple");
    case SocialMediaPlatform::facebook:
        return QStringLiteral("blue");
    case SocialMediaPlatform::telegram:
        return QStringLiteral("cyan");
    case SocialMediaPlatform::whatsapp:
        return QStringLiteral("green");
    }
    return {};
}

QList<FeatureConfig> securityFeatures()
{
    QList<FeatureConfig> features;
    for (const char* id : {"dns_change_prevention", "uninstall_prevention", "risky_word_block", "disable_emergency_pause"}) {
        // An identifier that the catalogue does not know is left out, so the result can be shorter
        // than this list; its order is that of the list.
        if (std::optional<FeatureConfig> feature = ParentalFeatureCatalog::feature(QString::fromLatin1(id)))
            features << *feature;
    }
    return features;
}

// Reads an editor's item map into the typed item that the functions above expect. Missing keys and
// empty texts become absent optionals, so the rules that test for a start, a duration or a name
// see them as not given.
RestrictedItem itemFromMap(const QVariantMap& map)
{
    RestrictedItem item;
    item.id = map.value(QStringLiteral("id")).toString();
    item.value = map.value(QStringLiteral("value")).toString();
    item.blockingMode = blockingModeFromRawValue(map.value(QStringLiteral("blockingMode")).toString());
    const QString start = map.value(QStringLiteral("startTimestamp")).toString();
    if (!start.isEmpty())
        item.startTimestamp = start;
    const QVariant duration = map.value(QStringLiteral("duration"));
    // The validity test is needed because an invalid variant converts to 0, which would pass as a
    // duration of zero minutes. A negative number counts as no duration, and a fraction is cut
    // off: 29.9 gives 29.
    if (duration.isValid() && !duration.isNull() && duration.toDouble() >= 0)
        item.duration = qint64(duration.toDouble());
    const QString name = map.value(QStringLiteral("name")).toString();
    if (!name.isEmpty())
        item.name = name;
    for (const QVariant& value : map.value(QStringLiteral("schedules")).toList()) {
        const QVariantMap s = value.toMap();
        BlockSchedule schedule;
        const auto text = [&](const char* key) -> std::optional<QString> {
            const QString v = s.value(QLatin1String(key)).toString();
            return v.isEmpty() ? std::nullopt : std::optional<QString>(v);
        };
        schedule.name = text("name");
        schedule.startTime = text("startTime");
        schedule.endTime = text("endTime");
        for (const QVariant& day : s.value(QStringLiteral("daysOfWeek")).toList()) {
            // A day that cannot be read is skipped, and the rest of the schedule is kept.
            if (std::optional<DayOfWeek> d = dayOfWeekFromRawValue(day.toString()))
                schedule.daysOfWeek << *d;
        }
        // A schedule that does not say whether it is enabled counts as enabled.
        schedule.isEnabled = s.value(QStringLiteral("isEnabled"), true).toBool();
        item.schedules << schedule;
    }
    return item;
}

// Missing keys give empty texts and false. installedAppToMap writes the same three keys, so an
// application keeps its values through both.
InstalledApp installedAppFromMap(const QVariantMap& map)
{
    return {map.value(QStringLiteral("packageName")).toString(), map.value(QStringLiteral("appName")).toString(),
            map.value(QStringLiteral("isSystemApp")).toBool()};
}

QList<InstalledApp> installedAppsFromList(const QVariantList& list)
{
    QList<InstalledApp> apps;
    for (const QVariant& value : list)
        apps << installedAppFromMap(value.toMap());
    return apps;
}

QVariantMap installedAppToMap(const InstalledApp& app)
{
    return {{QStringLiteral("packageName"), app.packageName},
            {QStringLiteral("appName"), app.appName},
            {QStringLiteral("isSystemApp"), app.isSystemApp}};
}

} // namespace ParentalTabs

// ---- ParentalTabText ----------------------------------------------------------------------------

namespace {
// The one slot behind both the text functions and the countdowns. As a function-local static it is
// built on first use, whatever the order in which other statics are set up.
std::optional<ParentalTabText::Environment>& sharedEnvironmentSlot()
{
    static std::optional<ParentalTabText::Environment> environment;
    return environment;
}
} // namespace

void ParentalTabText::setSharedEnvironment(std::optional<Environment> environment)
{
    sharedEnvironmentSlot() = environment;
}

const std::optional<ParentalTabText::Environment>& ParentalTabText::sharedEnvironment()
{
    return sharedEnvironmentSlot();
}

// Prefers the environment's time function and turns to its clock only when that is empty. No
// environment, or one with neither, gives no time, and callers must then do without.
std::optional<QDateTime> ParentalTabText::now()
{
    const std::optional<Environment>& environment = sharedEnvironmentSlot();
    if (!environment)
        return std::nullopt;
    if (environment->now)
        return environment->now();
    if (environment->clock)
        return environment->clock->now();
    return std::nullopt;
}

ParentalTabText::ParentalTabText(QObject* parent)
    : QObject(parent)
{
}

QString ParentalTabText::rowAppName(const QString& packageName, const QVariantList& installedApps) const
{
    return ParentalTabs::rowAppName(packageName, ParentalTabs::installedAppsFromList(installedApps));
}

QString ParentalTabText::tileDisplayName(const QVariantMap& app) const
{
    return ParentalTabs::tileDisplayName(ParentalTabs::installedAppFromMap(app));
}

QString ParentalTabText::tileAsset(const QString& packageName) const
{
    return ParentalTabs::tileAsset(packageName);
}

QString ParentalTabText::usageLimitAppName(const QString& packageName, const QVariantList& installedApps) const
{
    return ParentalTabs::usageLimitAppName(packageName, ParentalTabs::installedAppsFromList(installedApps));
}

QVariantMap ParentalTabText::modePill(const QVariantMap& item, bool isExpired, const QString& remainingTime) const
{
    const ParentalTabs::ModePill pill = ParentalTabs::modePill(ParentalTabs::itemFromMap(item), isExpired, remainingTime);
    return {{QStringLiteral("symbol"), pill.symbol},
            {QStringLiteral("label"), pill.label},
            {QStringLiteral("color"), pill.color}};
}

QVariantList ParentalTabText::installedSocialMediaApps(const QVariantList& installedApps) const
{
    QVariantList list;
    for (const InstalledApp& app :
         ParentalTabs::installedSocialMediaApps(ParentalTabs::installedAppsFromList(installedApps)))
        list << ParentalTabs::installedAppToMap(app);
    return list;
}

QVariantMap ParentalTabText::groupBlockSubtitle(int socialAppCount, bool enabled, const QString& deviceType) const
{
    // Only the exact text "ANDROID" counts as a device that reports its applications.
    const ParentalTabs::CountedKey subtitle =
        ParentalTabs::groupBlockSubtitle(socialAppCount, enabled, deviceType == QLatin1String("ANDROID"));
    // The count goes out as a double, the number type of JavaScript.
    return {{QStringLiteral("key"), subtitle.key}, {QStringLiteral("count"), double(subtitle.count)}};
}

// Applies the same rule as ParentalTabs::activeBlockedApps, but appends the original values, so
// that QML gets its own maps back with all their keys.
QVariantList ParentalTabText::activeBlockedApps(const QVariantList& blockedApps) const
{
    const std::optional<QDateTime> current = now();
    QVariantList active;
    for (const QVariant& value : blockedApps) {
        const RestrictedItem item = ParentalTabs::itemFromMap(value.toMap());
        if (item.isUsageLimit())
            continue;
        // Without a time no block can be judged as ended, so all blocks stay in the list and only
        // the limits are dropped.
        if (current && ParentalTabs::isQuickBlockExpired(item, *current))
            continue;
        active << value;
    }
    return active;
}

QString ParentalTabText::formatLimitMinutes(const QVariantMap& item) const
{
    return ParentalTabs::formatLimitMinutes(ParentalTabs::itemFromMap(item));
}

QVariantMap ParentalTabText::checkNewSite(const QString& typed, const QStringList& blockedUrls) const
{
    const ParentalTabs::NewSite site = ParentalTabs::checkNewSite(typed, blockedUrls);
    return {{QStringLiteral("domain"), site.domain}, {QStringLiteral("errorKey"), site.errorKey}};
}

// Each platform carries its features with it, so the tab can be drawn from this one list. The raw
// value serves both as the platform's identifier and as the name of its picture.
QVariantList ParentalTabText::platforms() const
{
    QVariantList list;
    for (SocialMediaPlatform platform : socialMediaPlatformAllCases()) {
        QVariantList features;
        for (const FeatureConfig& feature : ParentalFeatureCatalog::features(platform)) {
            features << QVariantMap{{QStringLiteral("featureId"), feature.featureId},
                                    {QStringLiteral("title"), feature.title},
                                    {QStringLiteral("symbol"), ParentalTabs::featureSymbol(feature.featureId)}};
        }
        const QString raw = socialMediaPlatformRawValue(platform);
        list << QVariantMap{{QStringLiteral("raw"), raw},
                            {QStringLiteral("name"), ParentalTabs::platformName(platform)},
                            {QStringLiteral("asset"), raw},
                            {QStringLiteral("color"), ParentalTabs::platformColor(platform)},
                            {QStringLiteral("features"), features}};
    }
    return list;
}

QVariantList ParentalTabText::securityFeatures() const
{
    QVariantList list;
    for (const FeatureConfig& feature : ParentalTabs::securityFeatures()) {
        list << QVariantMap{{QStringLiteral("featureId"), feature.featureId},
                            {QStringLiteral("title"), feature.title},
                            {QStringLiteral("description"), feature.description},
                            {QStringLiteral("iconName"), feature.iconName}};
    }
    return list;
}

// ---- QuickBlockCountdown ------------------------------------------------------------------------

QuickBlockCountdown::QuickBlockCountdown(QObject* parent)
    : QObject(parent)
{
    const std::optional<ParentalTabText::Environment>& environment = ParentalTabText::sharedEnvironment();
    // A countdown made while no environment with a clock is installed gets no timer, and its state
    // then changes only through setItem. Installing an environment later does not add one.
    if (environment && environment->clock) {
        m_timer = environment->clock->repeating(std::chrono::duration_cast<platform::Duration>(refreshInterval),
                                                [this] { refresh(); });
    }
}

QuickBlockCountdown::~QuickBlockCountdown() = default;

// An equal map returns early, so binding the same item again emits nothing. The map and the item
// read from it are both replaced before the signal, so a handler sees them in agreement, and the
// refresh shows the new item without waiting for a tick.
void QuickBlockCountdown::setItem(const QVariantMap& item)
{
    if (item == m_itemMap)
        return;
    m_itemMap = item;
    m_item = ParentalTabs::itemFromMap(item);
    emit itemChanged();
    refresh();
}

// Without a time the state falls back to the default one. Ticks that give the same text stay
// silent: 125 and 121 seconds left both read "2m left".
void QuickBlockCountdown::refresh()
{
    const std::optional<QDateTime> now = ParentalTabText::now();
    const ParentalTabs::RemainingTime state = now ? ParentalTabs::remainingTime(m_item, *now) : ParentalTabs::RemainingTime{};
    if (state != m_state) {
        m_state = state;
        emit changed();
    }
    // Runs after `changed`, so a handler of `expired` already finds the expired state in place.
    // The flag is set before the signal, which keeps later ticks, and a refresh started by a
    // handler, from sending it again.
    if (m_state.isExpired && !m_hasTriggeredExpiry) {
        m_hasTriggeredExpiry = true;
        emit expired();
    }
}
