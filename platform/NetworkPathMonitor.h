#pragma once

#include <QMutex>
#include <QObject>

#include <functional>
#include <memory>
#include <vector>

namespace platform {

// Tells its handler whenever the machine's network path changes (an interface comes or goes,
// reachability changes). The handler runs on the thread that owns the source (the GUI thread).
class NetworkPathMonitor {
public:
    virtual ~NetworkPathMonitor() = default;
    virtual void start(std::function<void()> onUpdate) = 0;
    virtual void cancel() = 0;
    // Whether the current path is usable (some network is up). Answered now, also before start.
    virtual bool isSatisfied() const = 0;
};

// Hands out monitors over one source of path changes. The system source follows Qt's network
// information backend where one is available; tests and trial runs call simulateChange().
class NetworkPaths : public QObject {
    Q_OBJECT
public:
    enum class Source { system, simulated };
    explicit NetworkPaths(Source source, QObject* parent = nullptr);
    ~NetworkPaths() override;

    std::unique_ptr<NetworkPathMonitor> createMonitor();
    void simulateChange();

    // The system source: false only while the backend reports no network at all (an unknown answer,
    // or no backend, counts as usable). The simulated source: as last set, initially true.
    bool isSatisfied() const;
    // Sets the simulated answer; a change is announced as a path change.
    void simulateSatisfied(bool satisfied);

signals:
    void pathChanged();

private:
    Source m_source;
    bool m_simulatedSatisfied = true;
};

} // namespace platform
