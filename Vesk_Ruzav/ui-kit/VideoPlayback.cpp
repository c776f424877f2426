#include "VideoPlayback.h"

#include "platform/MediaBackend.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcVideo, "vesk.ui.video", QtInfoMsg)

VideoPlayback::Probe& probe()
{
    static VideoPlayback::Probe installed;
    return installed;
}
} // namespace

VideoPlayback::VideoPlayback(QObject* parent)
    : QObject(parent)
{
}

void VideoPlayback::setProbe(Probe value)
{
    probe() = std::move(value);
}

bool VideoPlayback::usable() const
{
    return probe() ? probe()() : platform::media::backendUsable();
}

void VideoPlayback::reportFailure(const QUrl& source, const QString& reason) const
{
    qCWarning(lcVideo).noquote() << "Cannot play" << source.toDisplayString() << "-" << reason;
}

void VideoPlayback::reportUnplayable(const QUrl& source) const
{
    qCInfo(lcVideo).noquote() << "Not playing" << source.toDisplayString() << "- the media back end cannot be loaded";
}
