#pragma once

#include "backend/DeviceRole.h"
#include "profile/ProfileItem.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <memory>
#include <optional>

class DeviceRoleState;
class ProfileAccount;
class QNetworkAccessManager;
class QNetworkReply;

namespace platform {
class Defaults;
}

// The profile screen's state: the account header (picture, name, e-mail or the sign-in prompt), whether
// the referral card shows, the rows of the "Contact" and "Others" cards by role and account, and the
// footer's version line. Each showing of the screen refreshes the account profile.
//
// The account's picture is fetched here, not by the image element: only an https address (plain http
// only for a loopback host, and only where the environment allows it: tests), at most
// `avatarByteLimit` bytes, and only bytes that decode as a picture. Anything else shows the default
// avatar. GUI thread only.
class ProfileViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY changed)
    // "personal", "family_child" or "fleet".
    Q_PROPERTY(QString role READ role NOTIFY changed)
    Q_PROPERTY(bool showsProfileCard READ signedIn NOTIFY changed)
    Q_PROPERTY(bool showsSignInPrompt READ showsSignInPrompt NOTIFY changed)
    Q_PROPERTY(bool showsReferralCard READ showsReferralCard NOTIFY changed)
    Q_PROPERTY(bool showsEmail READ showsEmail NOTIFY changed)
    Q_PROPERTY(QString userName READ userName NOTIFY changed)
    Q_PROPERTY(QString userEmail READ userEmail NOTIFY changed)
    // The fetched account picture; null while the default avatar shows.
    Q_PROPERTY(QImage avatar READ avatar NOTIFY avatarChanged)
    Q_PROPERTY(bool hasAvatar READ hasAvatar NOTIFY avatarChanged)
    // The capsule under the name on a managed Mac: its text (an organisation's name is shown as given,
    // `capsuleVerbatim`) and symbol; empty text: no capsule.
    Q_PROPERTY(QString capsuleText READ capsuleText NOTIFY changed)
    Q_PROPERTY(bool capsuleVerbatim READ capsuleVerbatim NOTIFY changed)
    Q_PROPERTY(QString capsuleSymbol READ capsuleSymbol NOTIFY changed)
    // Rows of the two cards: {name, titleKey, symbol, tint}.
    Q_PROPERTY(QVariantList contactItems READ contactItems NOTIFY changed)
    Q_PROPERTY(QVariantList otherItems READ otherItems NOTIFY changed)
    // "2.4.1 (311)", "2.4.1", or empty (no version line).
    Q_PROPERTY(QString versionText READ versionText CONSTANT)

public:
    static constexpr qint64 avatarByteLimit = 2 * 1024 * 1024;
    static constexpr std::chrono::seconds avatarTimeout{20};

    struct Environment {
        ProfileAccount* account = nullptr;
        DeviceRoleState* roleState = nullptr;
        platform::Defaults* standardDefaults = nullptr;
        // The bundle's short version and build ("CFBundleShortVersionString", "CFBundleVersion").
        std::optional<QString> shortVersion;
        std::optional<QString> buildVersion;
        // Tests only: a picture may come over plain http from a loopback host.
        bool allowLoopbackHttp = false;
    };

    // The environment of screens made from QML (none: signed out on a personal Mac, nothing fetched).
    static void setSharedEnvironment(std::optional<Environment> environment);

    explicit ProfileViewModel(QObject* parent = nullptr);
    ProfileViewModel(Environment environment, QObject* parent = nullptr);
    ~ProfileViewModel() override;

    // Whether a picture at `address` may be fetched.
    static bool isFetchableAvatar(const QUrl& address, bool allowLoopbackHttp);
    // "2.4.1 (311)" from the two bundle values; empty without a short version.
    static QString versionText(const std::optional<QString>& shortVersion, const std::optional<QString>& build);

    bool signedIn() const;
    DeviceRole roleValue() const;
    QString role() const { return deviceRoleRawValue(roleValue()); }
    bool showsSignInPrompt() const { return !signedIn() && roleValue() != DeviceRole::familyChild; }
    bool showsReferralCard() const { return signedIn() && roleValue() == DeviceRole::personal; }
    bool showsEmail() const { return roleValue() == DeviceRole::personal; }
    QString userName() const;
    QString userEmail() const;
    QImage avatar() const { return m_avatar; }
    bool hasAvatar() const { return !m_avatar.isNull(); }
    QString capsuleText() const;
    bool capsuleVerbatim() const;
    QString capsuleSymbol() const;
    QList<ProfileItem> contactList() const { return ProfileItems::contactItems(roleValue()); }
    QList<ProfileItem> otherList() const { return ProfileItems::otherItems(roleValue(), signedIn()); }
    QVariantList contactItems() const { return rows(contactList()); }
    QVariantList otherItems() const { return rows(otherList()); }
    QString versionText() const { return versionText(m_env.shortVersion, m_env.buildVersion); }

    // The screen is shown: the profile is downloaded again (a failure is ignored).
    Q_INVOKABLE void appear();
    // The screen went away: a running refresh is no longer waited for.
    Q_INVOKABLE void disappear();

signals:
    void changed();
    void avatarChanged();

private:
    static QVariantList rows(const QList<ProfileItem>& items);
    void sessionChanged();
    void fetchAvatar(const QUrl& address);
    void setAvatar(QImage image);

    Environment m_env;
    QNetworkAccessManager* m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
    QUrl m_avatarAddress;
    QImage m_avatar;
    quint64 m_appearance = 0;
};

// Draws a picture filling its square (aspect fill), clipped to a circle.
class ProfileAvatarImage : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QImage image READ image WRITE setImage NOTIFY imageChanged)

public:
    explicit ProfileAvatarImage(QQuickItem* parent = nullptr);
    QImage image() const { return m_image; }
    void setImage(const QImage& image);
    void paint(QPainter* painter) override;

signals:
    void imageChanged();

private:
    QImage m_image;
};
