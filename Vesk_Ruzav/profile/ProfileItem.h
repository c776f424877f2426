#pragma once

#include "backend/DeviceRole.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QUrl>

#include <array>
#include <optional>

// The entries the profile screen can list as rows, in their fixed order. Each entry has a title (an
// English localisation key), a symbol, the colour of its icon tile and what it leads to: a web page in
// the browser, a page pushed inside the application (the account deletion page), one of the three
// sheets, or an action of the row itself.
enum class ProfileItem {
    about,
    rate,
    privacy,
    terms,
    reportSite,
    otherProducts,
    share,
    deleteAccount,
    getSupport,
    community,
    contactUs,
    logout,
    language,
    appearance,
    whatsappSupport,
};

// The sheets a row presents; the raw value is the sheet's identity.
enum class ProfileRowSheet { language, appearance, whatsAppSupport };

namespace ProfileItems {

// The fifteen entries in catalogue order.
const std::array<ProfileItem, 15>& allCases();
// The entry's name in QML and trial output ("about", "whatsappSupport", ...).
QString name(ProfileItem item);
std::optional<ProfileItem> fromName(const QString& name);

QString titleKey(ProfileItem item);
// The symbol, the first of the entry's preferred names that the symbol set can draw.
QString symbolName(ProfileItem item);
QColor tint(ProfileItem item);
// The web page the entry opens in the browser; none for the entries that push a page, present a sheet
// or run an action of their own.
std::optional<QUrl> url(ProfileItem item);
// Only the account deletion entry pushes a page.
bool hasDestination(ProfileItem item);
std::optional<ProfileRowSheet> sheet(ProfileItem item);

// The "Contact" card: the WhatsApp support entry on a personal Mac only, then the four contact entries.
QList<ProfileItem> contactItems(DeviceRole role);
// The "Others" card: without an account no deletion and no sign-out; off a personal Mac no deletion,
// sharing, rating or other products; on an organisation's Mac no sign-out.
QList<ProfileItem> otherItems(DeviceRole role, bool signedIn);

} // namespace ProfileItems

namespace ProfileRowSheets {
QString rawValue(ProfileRowSheet sheet);
// Exactly one of "language", "appearance", "whatsAppSupport" (letter case included).
std::optional<ProfileRowSheet> fromRawValue(const QString& raw);
} // namespace ProfileRowSheets
