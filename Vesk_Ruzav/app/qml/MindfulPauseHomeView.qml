import QtQuick
import VeskRuzav.MindfulPause as MindfulPause

// The mindful-pause screen. It draws its own header and pushes its pages on its own stack.
MindfulPause.MindfulPauseHomeView {
    objectName: "mindfulPauseHomeView"
}
