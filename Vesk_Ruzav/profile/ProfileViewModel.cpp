/*
 * Gathers account, role and version data into values for the profile header and keeps the account
 * picture in step with the profile. Account changes run through sessionChanged, which announces
 * the new state and starts a download only when the picture's address differs from the last one.
 * The reply handler checks size and validity before the image is published, and ProfileAvatarImage
 * paints such an image cropped to an ellipse. A counter raised by appear and disappear ties a
 * profile refresh to the visit that started it.
 */
#include "profile/ProfileViewModel.h"

#include "account/DeviceRoleState.h"
#include "account/StorageKeys.h"
#include "profile/LoopbackHost.h"
#include "profile/ProfileAccount.h"

#include "platform/Defaults.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>

namespace {

// Created on first use and copied by the default constructor, so existing view models keep the
// environment they started with.
std::optional<ProfileViewModel::Environment>& sharedProfileViewModelEnvironment()
{
    static std::optional<ProfileViewModel::Environment> environment;
    return environment;
}

// The account picture is shown at most at twice the header's 100 points.
constexpr int avatarPixels = 200;

} // namespace

void ProfileViewModel::setSharedEnvironment(std::optional<Environment> environment)
{
    sharedProfileViewModelEnvironment() = std::move(environment);
}

ProfileViewModel::ProfileViewModel(QObject* parent)
    : ProfileViewModel(sharedProfileViewModelEnvironment().value_or(Environment{}), parent)
{
}

ProfileViewModel::ProfileViewModel(Environment environment, QObject* parent)
    : QObject(parent)
    , m_env(std::move(environment))
{
    if (m_env.account)
        connect(m_env.account, &ProfileAccount::changed, this, &ProfileViewModel::sessionChanged);
    if (m_env.roleState)
        connect(m_env.roleState, &DeviceRoleState::roleChanged, this, &ProfileViewModel::changed);
    // Run once by hand, since a session that already exists may send no change signal; this also
    // starts the first picture download.
    sessionChanged();
}

ProfileViewModel::~ProfileViewModel()
{
    if (m_reply)
        m_reply->abort();
}

bool ProfileViewModel::isFetchableAvatar(const QUrl& address, bool allowLoopbackHttp)
{
    if (!address.isValid() || address.host().isEmpty())
        return false;
    // The picture's address comes from the profile, so it is limited to https. Plain http passes
    // only with the flag set and a loopback host.
    if (address.scheme() == QLatin1String("https"))
        return true;
    return allowLoopbackHttp && address.scheme() == QLatin1String("http") && isLoopbackHost(address.host());
}

QString ProfileViewModel::versionText(const std::optional<QString>& shortVersion, const std::optional<QString>& build)
{
    if (!shortVersion)
        return {};
    if (!build)
        return *shortVersion;
    // Version "2.1" with build "45" gives "2.1 (45)". Both values are filled in by one call, so a
    // "%2" inside the version text would not be replaced.
    return QStringLiteral("%1 (%2)").arg(*shortVersion, *build);
}

bool ProfileViewModel::signedIn() const
{
    return m_env.account && m_env.account->isAuthenticated();
}

DeviceRole ProfileViewModel::roleValue() const
{
    return m_env.roleState ? m_env.roleState->role() : DeviceRole::personal;
}

QString ProfileViewModel::userName() const
{
    const auto profile = m_env.account ? m_env.account->userProfile() : std::nullopt;
    return profile ? profile->name : QString();
}

QString ProfileViewModel::userEmail() const
{
    const auto profile = m_env.account ? m_env.account->userProfile() : std::nullopt;
    return profile ? profile->email.value_or(QString()) : QString();
}

QString ProfileViewModel::capsuleText() const
{
    // Checked before the role, so a signed-out screen has no capsule text even on a managed Mac.
    if (!signedIn())
        return {};
    switch (roleValue()) {
    case DeviceRole::personal:
        return {};
    case DeviceRole::familyChild:
        return QStringLiteral("Family protected");
    case DeviceRole::fleet:
        break;
    }
    const QString name = m_env.standardDefaults
                             ? m_env.standardDefaults->string(QString(StorageKeys::managedOrgName)).value_or(QString()).trimmed()
                             : QString();
    // The name was trimmed above, so one made only of spaces also falls back to the fixed text.
    return name.isEmpty() ? QStringLiteral("Managed device") : name;
}

bool ProfileViewModel::capsuleVerbatim() const
{
    // The stored organisation name is told from the fallback by comparing text, so this literal
    // must stay identical to the one in capsuleText.
    return roleValue() == DeviceRole::fleet && capsuleText() != QLatin1String("Managed device");
}

QString ProfileViewModel::capsuleSymbol() const
{
    return roleValue() == DeviceRole::fleet ? QStringLiteral("building.2.fill")
                                            : QStringLiteral("figure.2.and.child.holdinghands");
}

QVariantList ProfileViewModel::rows(const QList<ProfileItem>& items)
{
    QVariantList list;
    for (ProfileItem item : items) {
        list.append(QVariantMap{{QStringLiteral("name"), ProfileItems::name(item)},
                                {QStringLiteral("titleKey"), ProfileItems::titleKey(item)},
                                {QStringLiteral("symbol"), ProfileItems::symbolName(item)},
                                {QStringLiteral("tint"), ProfileItems::tint(item)}});
    }
    return list;
}

void ProfileViewModel::appear()
{
    // For example, appear makes the counter 1 and disappear makes it 2; a refresh that finishes
    // after that still carries 1 and is ignored.
    const quint64 appearance = ++m_appearance;
    if (!m_env.account)
        return;
    QPointer<ProfileViewModel> self(this);
    QPointer<ProfileAccount> account(m_env.account);
    // The values are passed as parameters, not captured: the coroutine keeps its parameters in its
    // own frame, while the lambda object is destroyed at the end of this statement, possibly
    // before the refresh resumes.
    [](QPointer<ProfileViewModel> self, QPointer<ProfileAccount> account, quint64 appearance) -> QCoro::Task<void> {
        co_await account->refreshProfile();
        // The published profile has redrawn the screen already; a screen that went away meanwhile has
        // nothing left to do.
        if (self && self->m_appearance == appearance)
            self->sessionChanged();
    }(self, account, appearance);
}

void ProfileViewModel::disappear()
{
    // Outdates a refresh still under way without cancelling it.
    ++m_appearance;
}

void ProfileViewModel::sessionChanged()
{
    emit changed();
    const auto profile = signedIn() && m_env.account ? m_env.account->userProfile() : std::nullopt;
    // Strict parsing turns a malformed address into an invalid one, which isFetchableAvatar
    // rejects. Signing out gives an empty address, so the old picture is removed below.
    const QUrl address = profile && profile->picture ? QUrl(*profile->picture, QUrl::StrictMode) : QUrl();
    // An unchanged address keeps the present picture and download. It also means that a failed
    // download is not repeated until the address changes.
    if (address == m_avatarAddress)
        return;
    // Stored before the abort, because abort can run the finished handler at once and that handler
    // must already see its address as outdated.
    m_avatarAddress = address;
    if (m_reply)
        m_reply->abort();
    setAvatar({});
    if (isFetchableAvatar(address, m_env.allowLoopbackHttp))
        fetchAvatar(address);
}

void ProfileViewModel::fetchAvatar(const QUrl& address)
{
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QNetworkRequest request(address);
    // A redirect may not leave https (nor, in tests, the loopback host's plain http for another host).
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setTransferTimeout(int(std::chrono::milliseconds(avatarTimeout).count()));
    QNetworkReply* reply = m_network->get(request);
    m_reply = reply;
    // The total is -1 while the server has not given a length, so the received count is checked as
    // well and stops an oversized download midway.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        if (received > avatarByteLimit || total > avatarByteLimit)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, address] {
        reply->deleteLater();
        // Drops a reply that was replaced, belongs to an earlier address or failed. An aborted
        // reply ends here too, since abort sets an error.
        if (reply != m_reply || address != m_avatarAddress || reply->error() != QNetworkReply::NoError)
            return;
        // Nothing has been read so far, so the bytes available are the whole body. This also
        // covers a body whose progress was never reported.
        if (reply->bytesAvailable() > avatarByteLimit)
            return;
        QImage image;
        if (!image.loadFromData(reply->read(avatarByteLimit + 1)))
            return;
        if (image.width() > avatarPixels || image.height() > avatarPixels)
            image = image.scaled(avatarPixels, avatarPixels, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        setAvatar(std::move(image));
    });
}

void ProfileViewModel::setAvatar(QImage image)
{
    // Clearing an already empty picture sends no signal.
    if (image.isNull() && m_avatar.isNull())
        return;
    m_avatar = std::move(image);
    emit avatarChanged();
}

ProfileAvatarImage::ProfileAvatarImage(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void ProfileAvatarImage::setImage(const QImage& image)
{
    m_image = image;
    emit imageChanged();
    update();
}

void ProfileAvatarImage::paint(QPainter* painter)
{
    if (m_image.isNull())
        return;
    const QRectF box(0, 0, width(), height());
    QPainterPath circle;
    circle.addEllipse(box);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setClipPath(circle);
    // Scales the image to cover the box and centres it. In a box of 100 by 100, an image of 400 by
    // 200 becomes 200 by 100 and starts at x = -50; the clip path cuts off both sides.
    const QSizeF filled = QSizeF(m_image.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
    const QRectF target(box.center() - QPointF(filled.width() / 2, filled.height() / 2), filled);
    painter->drawImage(target, m_image);
}
