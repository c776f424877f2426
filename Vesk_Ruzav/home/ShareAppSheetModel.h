#pragma once

#include "home/HomeSheetsEnvironment.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class Timer;
}

// The share card's targets, in the order of its grid.
enum class ShareTarget { x, facebook, whatsapp, telegram, instagram, copyLink, more };

namespace share_target {
const std::vector<ShareTarget>& allCases();
QString rawValue(ShareTarget target);
// Exactly the seven raw values (case-sensitive); anything else is no target.
std::optional<ShareTarget> fromRawValue(const QString& raw);
// Whether a tap copies the message and keeps the card open.
bool copiesMessage(ShareTarget target);
} // namespace share_target

// Where the share pages live: the five services' hosts and the product's web address. Settings in the
// standard defaults, with these built-in values.
struct ShareLinks {
    static constexpr const char* xHostKey = "share.xHost";
    static constexpr const char* facebookHostKey = "share.facebookHost";
    static constexpr const char* whatsAppHostKey = "share.whatsAppHost";
    static constexpr const char* telegramHostKey = "share.telegramHost";
    static constexpr const char* instagramHostKey = "share.instagramHost";
    static constexpr const char* productLinkKey = "share.productLink";

    QString xHost = QStringLiteral("x.com");
    QString facebookHost = QStringLiteral("www.facebook.com");
    QString whatsAppHost = QStringLiteral("wa.me");
    QString telegramHost = QStringLiteral("t.me");
    QString instagramHost = QStringLiteral("www.instagram.com");
    // Only an absolute https address is taken from the defaults.
    QUrl productLink = QUrl(QStringLiteral("https://veskredav.com"));

    // The stored values where they are non-empty text, the built-in ones elsewhere.
    static ShareLinks read(const platform::Defaults* defaults);
};

// The share card: its targets, the ready-made message, and what each tile does. X, Facebook, WhatsApp
// and Telegram open the service's web share page and close the card (closeRequested); Instagram and
// Copy Link put the whole message on the clipboard and show "Copied" on the tile for two seconds (a
// later copy takes over); More records its tap and offers the five services and Copy Link, leaving the
// card open. GUI thread only.
class ShareAppSheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT

    // [{target, title, localizedTitle (bool), image, templateImage (bool), symbol}] in grid order.
    Q_PROPERTY(QVariantList targets READ targets CONSTANT)
    // The services More offers, then Copy Link, in the same shape.
    Q_PROPERTY(QVariantList moreTargets READ moreTargets CONSTANT)
    // The raw value of the target whose copy confirmation is showing, "" while none is.
    Q_PROPERTY(QString copied READ copiedRaw NOTIFY copiedChanged)
    Q_PROPERTY(QString shareMessage READ shareMessage NOTIFY languageChanged)

public:
    static constexpr const char* sharedEvent = "app_shared";
    static constexpr const char* shareSentenceKey =
        "I'm using Vesk Redav to keep my screen clean and my focus where it belongs. Give it a try:";
    static constexpr std::chrono::seconds copiedDuration{2};

    // From the installed environment (QML).
    explicit ShareAppSheetModel(QObject* parent = nullptr);
    explicit ShareAppSheetModel(HomeSheetsEnvironment environment, QObject* parent = nullptr);
    ~ShareAppSheetModel() override;

    // The share address of `target` for the sentence and the link: the sentence and the link's text
    // percent-encoded outside RFC 3986's unreserved characters (a blank is %20). None for Copy Link and
    // More, and none when a host does not make a valid address.
    static std::optional<QUrl> shareURL(ShareTarget target, const QString& text, const QUrl& link,
                                        const ShareLinks& links = {});

    // The localised sentence, in the application's language at the time of the call.
    QString shareSentence() const;
    // The sentence, one blank and the product's address.
    QString shareMessage() const;
    QUrl link() const { return m_links.productLink; }

    QVariantList targets() const;
    QVariantList moreTargets() const;
    std::optional<ShareTarget> copied() const { return m_copied; }
    QString copiedRaw() const;

    void share(ShareTarget target);
    void markCopied(ShareTarget target);

    // A tile's tap (More is moreTapped); an unknown raw value does nothing.
    Q_INVOKABLE void share(const QString& target);
    // The More tile's tap: recorded as shared through "more".
    Q_INVOKABLE void moreTapped();
    // A choice in More's list: as the tile of that target, but nothing is recorded (the More tap was)
    // and the card stays open.
    Q_INVOKABLE void shareFromMore(const QString& target);

signals:
    void copiedChanged();
    void languageChanged();
    // The card should close.
    void closeRequested();

private:
    void copyMessage(ShareTarget target);
    void openShareURL(ShareTarget target);

    HomeSheetsEnvironment m_env;
    ShareLinks m_links;
    std::optional<ShareTarget> m_copied;
    // One pending end per copy; each clears only its own target.
    std::vector<std::unique_ptr<platform::Timer>> m_copiedEnds;
};
