#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace platform {

struct Notification {
    QString name;
    const void* sender = nullptr;
    QVariantMap userInfo;
};

class NotificationCenter;

// Keeps an observer registered for as long as it lives; destroying or resetting it unregisters the
// observer, also while a notification is being delivered.
class [[nodiscard]] ObserverToken {
public:
    ObserverToken() = default;
    ObserverToken(ObserverToken&& other) noexcept;
    ObserverToken& operator=(ObserverToken&& other) noexcept;
    ObserverToken(const ObserverToken&) = delete;
    ObserverToken& operator=(const ObserverToken&) = delete;
    ~ObserverToken();

    void reset();
    bool isRegistered() const;

private:
    friend class NotificationCenter;
    struct Registry;
    ObserverToken(std::weak_ptr<Registry> registry, quint64 id);

    std::weak_ptr<Registry> m_registry;
    quint64 m_id = 0;
};

// A notification centre: observers by name (and optionally by sender), delivered synchronously on
// the posting thread, in the order the observers registered. The application has three: the default
// centre, the workspace centre and the distributed centre. Posting and registering may happen on
// any thread.
class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // An empty name observes every notification; a sender restricts delivery to that sender's posts.
    ObserverToken addObserver(const QString& name, Handler handler, const void* sender = nullptr);

    void post(const Notification& notification);
    void post(const QString& name, const QVariantMap& userInfo = {}, const void* sender = nullptr)
    {
        post(Notification{name, sender, userInfo});
    }

    int observerCount() const;

private:
    std::shared_ptr<ObserverToken::Registry> m_registry;
};

} // namespace platform
