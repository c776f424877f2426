#include "platform/NotificationCenter.h"

#include <QMutex>

#include <atomic>
#include <vector>

namespace platform {

namespace {
struct Observer {
    quint64 id = 0;
    QString name;
    const void* sender = nullptr;
    NotificationCenter::Handler handler;
    std::atomic<bool> registered{true};
};
} // namespace

struct ObserverToken::Registry {
    mutable QMutex mutex;
    quint64 nextId = 1;
    std::vector<std::shared_ptr<Observer>> observers;

    void remove(quint64 id)
    {
        QMutexLocker lock(&mutex);
        std::erase_if(observers, [id](const auto& o) {
            if (o->id != id)
                return false;
            o->registered = false;
            return true;
        });
    }

    bool contains(quint64 id) const
    {
        QMutexLocker lock(&mutex);
        return std::any_of(observers.begin(), observers.end(), [id](const auto& o) { return o->id == id; });
    }
};

ObserverToken::ObserverToken(std::weak_ptr<Registry> registry, quint64 id)
    : m_registry(std::move(registry))
    , m_id(id)
{
}

ObserverToken::ObserverToken(ObserverToken&& other) noexcept
    : m_registry(std::move(other.m_registry))
    , m_id(std::exchange(other.m_id, 0))
{
}

ObserverToken& ObserverToken::operator=(ObserverToken&& other) noexcept
{
    if (this != &other) {
        reset();
        m_registry = std::move(other.m_registry);
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

ObserverToken::~ObserverToken() { reset(); }

void ObserverToken::reset()
{
    if (auto registry = m_registry.lock(); registry && m_id != 0)
        registry->remove(m_id);
    m_registry.reset();
    m_id = 0;
}

bool ObserverToken::isRegistered() const
{
    auto registry = m_registry.lock();
    return registry && m_id != 0 && registry->contains(m_id);
}

NotificationCenter::NotificationCenter()
    : m_registry(std::make_shared<ObserverToken::Registry>())
{
}

NotificationCenter::~NotificationCenter() = default;

ObserverToken NotificationCenter::addObserver(const QString& name, Handler handler, const void* sender)
{
    auto observer = std::make_shared<Observer>();
    observer->name = name;
    observer->sender = sender;
    observer->handler = std::move(handler);
    QMutexLocker lock(&m_registry->mutex);
    observer->id = m_registry->nextId++;
    m_registry->observers.push_back(observer);
    return ObserverToken(m_registry, observer->id);
}

void NotificationCenter::post(const Notification& notification)
{
    std::vector<std::shared_ptr<Observer>> targets;
    {
        QMutexLocker lock(&m_registry->mutex);
        for (const auto& o : m_registry->observers) {
            if (!o->name.isEmpty() && o->name != notification.name)
                continue;
            if (o->sender && o->sender != notification.sender)
                continue;
            targets.push_back(o);
        }
    }
    // Observers added by a handler wait for the next post; observers removed by a handler are not
    // called any more.
    for (const auto& o : targets) {
        if (o->registered)
            o->handler(notification);
    }
}

int NotificationCenter::observerCount() const
{
    QMutexLocker lock(&m_registry->mutex);
    return static_cast<int>(m_registry->observers.size());
}

} // namespace platform
