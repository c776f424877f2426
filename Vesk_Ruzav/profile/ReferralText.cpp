/*
 * Turns the raw values of a referral record into the texts and web addresses that the screens use.
 * Money goes through amount, which asks currencySymbol for a symbol and falls back to the currency
 * code. A share page is formed in steps: shareableLink checks the address, shareTargets and
 * ShareTarget check the service, and shareMessage supplies the words. The functions depend on
 * their arguments and the selected language; the one thing kept between calls is the symbol table
 * inside currencySymbol.
 */
#include "profile/ReferralText.h"

#include "backend/GraphQLError.h"
#include "backend/URLError.h"
#include "home/ShareAppSheetModel.h"
#include "ui-kit/DisplayFormat.h"
#include "ui-kit/Localization.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>

#include <cmath>

namespace referral_text {

std::optional<QString> currencySymbol(const QString& code)
{
    // Filled without a lock, so calls must stay on one thread. A code without a symbol is stored
    // too, as none, so the walk through all locales runs once per code.
    static QHash<QString, std::optional<QString>> known;
    const auto found = known.constFind(code);
    if (found != known.constEnd())
        return *found;
    std::optional<QString> symbol;
    for (const QLocale& locale : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
        if (locale.currencySymbol(QLocale::CurrencyIsoCode) != code)
            continue;
        const QString own = locale.currencySymbol(QLocale::CurrencySymbol);
        if (own.isEmpty())
            continue;
        // English locales write the widely known symbols ("$", "€", "£"); others give the first one found.
        if (!symbol || locale.language() == QLocale::English)
            symbol = own;
        if (locale.language() == QLocale::English)
            break;
    }
    known.insert(code, symbol);
    return symbol;
}

bool fontDraws(const QString& text)
{
    const QFontMetrics metrics(QGuiApplication::font());
    // UCS-4 joins surrogate pairs, so a character outside the basic plane is tested whole. Empty
    // text counts as drawable.
    for (const uint c : text.toUcs4()) {
        if (!metrics.inFontUcs4(c))
            return false;
    }
    return true;
}

QString amount(double value, const std::optional<QString>& currency, const QLocale& locale,
               const std::function<bool(const QString&)>& drawable)
{
    // Digits are chosen from the rounded cents: 1234.5 gives 123450, remainder 50, one digit; 2.75
    // gives remainder 75, two digits; 10.004 gives 1000, remainder 0, none. Taking the remainder
    // before the cast keeps large amounts within qint64.
    const double cents = std::round(value * 100.0);
    const qint64 whole = static_cast<qint64>(std::fmod(std::fabs(cents), 100.0));
    const int fractionDigits = whole == 0 ? 0 : (whole % 10 == 0 ? 1 : 2);
    QString number = locale.toString(cents / 100.0, 'f', fractionDigits);
    if (number.isEmpty())
        number = QString::number(value);
    if (!currency)
        return number;
    std::optional<QString> symbol = currencySymbol(*currency);
    if (symbol && drawable && !drawable(*symbol))
        symbol.reset();
    // One UTF-16 unit such as "€" stands directly against the number. Longer symbols and bare
    // codes get a no-break space, so a line cannot wrap between "USD" and "10".
    if (symbol && symbol->size() == 1)
        return *symbol + number;
    return symbol.value_or(*currency) + QChar(0x00A0) + number;
}

qint64 commissionPercent(double rate)
{
    const double percent = std::round(rate * 100.0);
    // Tested before the cast, because converting NaN or an infinity to an integer is undefined;
    // the cap below keeps huge rates in range for the same reason. A rate of 0.125 gives 12.5 and
    // so 13.
    if (!std::isfinite(percent) || percent < 0)
        return 0;
    if (percent > 1e6)
        return 1000000;
    return static_cast<qint64>(percent);
}

QString commissionText(double rate)
{
    const qint64 percent = commissionPercent(rate);
    if (percent < 1)
        return appLocalized(QStringLiteral("Earn rewards on every premium purchase"));
    QString text = appLocalized(QStringLiteral("Earn %d%% commission on every premium purchase"));
    // Plain text replacement, not printf, so a translation must keep both "%d" and "%%". With 0.15
    // the text becomes "15%%" and then "15%", or the display locale's own percent sign.
    text.replace(QStringLiteral("%d"), DisplayFormat::count(percent));
    text.replace(QStringLiteral("%%"), DisplayFormat::displayLocale().percent());
    return text;
}

std::optional<QUrl> shareableLink(const QString& link)
{
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    if (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))
        return std::nullopt;
    return url;
}

QString shareMessage(const QString& link)
{
    const QString sentence = appLocalized(QStringLiteral(
        "Join Vesk Redav Premium using my referral link and get safe internet protection for your family!"));
    return link.isEmpty() ? sentence : sentence + QStringLiteral("\n\n") + link;
}

QStringList shareTargets()
{
    return {QStringLiteral("x"), QStringLiteral("facebook"), QStringLiteral("whatsapp"), QStringLiteral("telegram")};
}

std::optional<QUrl> sharePage(const QString& target, const QString& link)
{
    const std::optional<QUrl> url = shareableLink(link);
    if (!url || !shareTargets().contains(target))
        return std::nullopt;
    const std::optional<ShareTarget> service = share_target::fromRawValue(target);
    if (!service)
        return std::nullopt;
    // The invitation without the link: each service places the link itself.
    const QString sentence = shareMessage(QString()).trimmed();
    return ShareAppSheetModel::shareURL(*service, sentence, *url);
}

QString loadFailure(const std::exception_ptr& failure)
{
    // Rethrowing is the way to learn the type behind an exception_ptr. A null pointer throws
    // nothing and, like unlisted kinds, ends at the general sentence.
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const URLError&) {
        return appLocalized(QStringLiteral("Couldn't reach Vesk ID. Check your internet connection."));
    } catch (const GraphQLError& error) {
        switch (error.kind()) {
        case GraphQLError::Kind::noInternet:
            return appLocalized(QStringLiteral("Couldn't reach Vesk ID. Check your internet connection."));
        case GraphQLError::Kind::unauthorized:
            return appLocalized(QStringLiteral("Your sign-in has expired. Sign in again."));
        default:
            break;
        }
    } catch (...) {
    }
    return appLocalized(QStringLiteral("Vesk ID couldn't give your referral details right now."));
}

} // namespace referral_text
