#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>

// Whether videos may be played in this process, for the kit's video views: a player is made only once the
// media back end is known to load (see platform/MediaBackend.h), and a video that fails says so in the log.
class VideoPlayback : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool usable READ usable CONSTANT)

public:
    explicit VideoPlayback(QObject* parent = nullptr);

    // What decides whether the back end loads; platform::media::backendUsable unless another is set
    // (an empty function restores it).
    using Probe = std::function<bool()>;
    static void setProbe(Probe probe);

    bool usable() const;

    // One log line for a video that cannot be played (the address and the back end's reason).
    Q_INVOKABLE void reportFailure(const QUrl& source, const QString& reason) const;
    // One log line for a video left out because no player may be made.
    Q_INVOKABLE void reportUnplayable(const QUrl& source) const;
};
