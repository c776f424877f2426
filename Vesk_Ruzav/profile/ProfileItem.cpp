#include "profile/ProfileItem.h"

#include "ui-kit/AppLinks.h"
#include "ui-kit/SystemSymbols.h"

namespace {

using enum ProfileItem;

struct Entry {
    ProfileItem item;
    const char* name;
    const char* title;
    // The preferred symbol, then its fallbacks.
    QStringList symbols;
    QRgb tint;
};

// The tiles use the desktop's standard named colours; the WhatsApp tile uses the brand's green.
const std::array<Entry, 15>& entries()
{
    static const std::array<Entry, 15> table{{
        {about, "about", "About Us", {"info.circle"}, qRgb(52, 199, 89)},
        {rate, "rate", "Rate Us", {"hand.thumbsup"}, qRgb(0, 199, 190)},
        {privacy, "privacy", "Privacy Policy", {"document.badge.gearshape", "doc.badge.gearshape", "hand.raised"},
         qRgb(88, 86, 214)},
        {terms, "terms", "Terms & Conditions", {"text.document", "doc.text"}, qRgb(255, 149, 0)},
        {reportSite, "reportSite", "Report Site", {"exclamationmark.octagon"}, qRgb(255, 59, 48)},
        {otherProducts, "otherProducts", "Other Products", {"square.grid.3x3"}, qRgb(0, 122, 255)},
        {share, "share", "Share", {"square.and.arrow.up"}, qRgb(175, 82, 222)},
        {deleteAccount, "deleteAccount", "Delete Account", {"trash.slash"}, qRgb(255, 59, 48)},
        {getSupport, "getSupport", "Get Support", {"headphones"}, qRgb(52, 199, 89)},
        {community, "community", "Community", {"person.2"}, qRgb(255, 149, 0)},
        {contactUs, "contactUs", "Contact Us", {"person.crop.circle.badge.questionmark"}, qRgb(0, 122, 255)},
        {logout, "logout", "Logout", {"rectangle.portrait.and.arrow.forward", "rectangle.portrait.and.arrow.right"},
         qRgb(255, 59, 48)},
        {language, "language", "Language", {"translate", "globe"}, qRgb(50, 173, 230)},
        {appearance, "appearance", "Appearance", {"circle.lefthalf.filled"}, qRgb(48, 176, 199)},
        {whatsappSupport, "whatsappSupport", "WhatsApp Support", {"message.fill"}, qRgb(37, 211, 102)},
    }};
    return table;
}

const Entry& entry(ProfileItem item)
{
    return entries()[static_cast<std::size_t>(item)];
}

} // namespace

namespace ProfileItems {

const std::array<ProfileItem, 15>& allCases()
{
    static const std::array<ProfileItem, 15> cases = [] {
        std::array<ProfileItem, 15> all{};
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i] = entries()[i].item;
        return all;
    }();
    return cases;
}

QString name(ProfileItem item)
{
    return QString::fromLatin1(entry(item).name);
}

std::optional<ProfileItem> fromName(const QString& name)
{
    for (const Entry& e : entries()) {
        if (name == QLatin1String(e.name))
            return e.item;
    }
    return std::nullopt;
}

QString titleKey(ProfileItem item)
{
    return QString::fromLatin1(entry(item).title);
}

QString symbolName(ProfileItem item)
{
    const QStringList& symbols = entry(item).symbols;
    return availableSymbolName(symbols.first(), symbols.mid(1));
}

QColor tint(ProfileItem item)
{
    return QColor::fromRgb(entry(item).tint);
}

std::optional<QUrl> url(ProfileItem item)
{
    switch (item) {
    case about:
        return AppLinks::companySite();
    case privacy:
        return AppLinks::privacyPolicy();
    case terms:
        return AppLinks::terms();
    case reportSite:
        return AppLinks::reportSiteForm();
    case getSupport:
        return AppLinks::support();
    case community:
        return AppLinks::community();
    case contactUs:
        return AppLinks::contact();
    default:
        return std::nullopt;
    }
}

bool hasDestination(ProfileItem item)
{
    return item == deleteAccount;
}

std::optional<ProfileRowSheet> sheet(ProfileItem item)
{
    switch (item) {
    case language:
        return ProfileRowSheet::language;
    case appearance:
        return ProfileRowSheet::appearance;
    case whatsappSupport:
        return ProfileRowSheet::whatsAppSupport;
    default:
        return std::nullopt;
    }
}

QList<ProfileItem> contactItems(DeviceRole role)
{
    QList<ProfileItem> items;
    if (role == DeviceRole::personal)
        items << whatsappSupport;
    items << contactUs << getSupport << community << reportSite;
    return items;
}

QList<ProfileItem> otherItems(DeviceRole role, bool signedIn)
{
    QList<ProfileItem> items{language, appearance, about, rate, privacy, terms, deleteAccount, otherProducts, share, logout};
    if (!signedIn)
        items.removeIf([](ProfileItem i) { return i == deleteAccount || i == logout; });
    if (role != DeviceRole::personal)
        items.removeIf([](ProfileItem i) { return i == deleteAccount || i == share || i == rate || i == otherProducts; });
    if (role == DeviceRole::fleet)
        items.removeAll(logout);
    return items;
}

} // namespace ProfileItems

namespace ProfileRowSheets {

QString rawValue(ProfileRowSheet sheet)
{
    switch (sheet) {
    case ProfileRowSheet::language:
        return QStringLiteral("language");
    case ProfileRowSheet::appearance:
        return QStringLiteral("appearance");
    case ProfileRowSheet::whatsAppSupport:
        return QStringLiteral("whatsAppSupport");
    }
    return {};
}

std::optional<ProfileRowSheet> fromRawValue(const QString& raw)
{
    for (ProfileRowSheet s : {ProfileRowSheet::language, ProfileRowSheet::appearance, ProfileRowSheet::whatsAppSupport}) {
        if (raw == rawValue(s))
            return s;
    }
    return std::nullopt;
}

} // namespace ProfileRowSheets
