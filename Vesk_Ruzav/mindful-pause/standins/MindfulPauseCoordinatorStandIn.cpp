// Built only while MindfulPauseCoordinator.cpp is absent: the coordinator is a QML type of this
// module, so every program that links the module needs its destructor and its QML-facing members.
// These do nothing; nothing makes a coordinator until the real one is in place.
#include "mindful-pause/MindfulPauseCoordinator.h"

MindfulPauseCoordinator::~MindfulPauseCoordinator() = default;
QString MindfulPauseCoordinator::app() const { return {}; }
int MindfulPauseCoordinator::attempts() const { return 0; }
int MindfulPauseCoordinator::seconds() const { return 0; }
bool MindfulPauseCoordinator::isPreview() const { return false; }
void MindfulPauseCoordinator::letGo() {}
void MindfulPauseCoordinator::continueToApp() {}
QString MindfulPauseCoordinator::minutesLabel(int) { return {}; }
QString MindfulPauseCoordinator::durationLabel(int) { return {}; }
