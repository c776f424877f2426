#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <exception>
#include <functional>
#include <optional>

// The referral screens' texts built in code, in the application's selected language.
namespace referral_text {

// An amount with at most two fraction digits in `locale` (with its group separator), after the currency's
// symbol when the service named a currency ("৳1,234.5" for BDT, "USD 10" where no locale has a
// symbol of its own for the code), and bare when it named none: a currency is never assumed. When
// `drawable` says the symbol cannot be drawn (no font has it), the code stands in for it.
QString amount(double value, const std::optional<QString>& currency, const QLocale& locale,
               const std::function<bool(const QString&)>& drawable = {});
// Whether the application's font can draw every character of `text`.
bool fontDraws(const QString& text);
// The symbol the locales use for an ISO 4217 code; none when no locale uses the code.
std::optional<QString> currencySymbol(const QString& code);

// The commission rate rounded to a whole percentage, halves away from zero.
qint64 commissionPercent(double rate);
// "Earn rewards on every premium purchase" below 1 %, else "Earn N% commission on every premium purchase".
QString commissionText(double rate);

// The link as a web address to share: an absolute http or https address with a host; none otherwise.
std::optional<QUrl> shareableLink(const QString& link);
// The invitation sent with a shared link.
QString shareMessage(const QString& link);
// The services a link can be shared to ("x", "facebook", "whatsapp", "telegram"), in menu order.
QStringList shareTargets();
// The service's share page carrying the invitation and the link; none for another target or a link that
// cannot be shared.
std::optional<QUrl> sharePage(const QString& target, const QString& link);

// What the programme screen says about a failed load: the application's own words for the kind of
// failure, never the service's text.
QString loadFailure(const std::exception_ptr& failure);

} // namespace referral_text
