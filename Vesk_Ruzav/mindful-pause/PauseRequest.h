#pragma once

#include <QMetaType>
#include <QRectF>
#include <QString>
#include <QUuid>

#include <optional>

// One pause to show: which guarded item, how often it was paused in the last day, how long the pause
// runs and over which window. A new identifier for every presentation.
struct PauseRequest {
    QUuid id;
    // The guard key: an application's identifier, or "web:" followed by a domain.
    QString app;
    // Pauses shown for the key in the last 86,400 seconds, this one included (a preview adds nothing).
    int attempts = 0;
    // A preview records nothing and grants the grace without an outcome.
    bool isPreview = false;
    // The pause's length in seconds: 9, or the organisation's length (at least 1).
    int seconds = 9;
    // The frame of the target's focused window, top-left origin in screen coordinates; none when it
    // could not be read (the pause then covers the screen under the pointer).
    std::optional<QRectF> windowFrame;

    bool operator==(const PauseRequest& other) const = default;
};

Q_DECLARE_METATYPE(PauseRequest)
