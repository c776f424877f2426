// The pause coordinator and the statistics are QObjects of this module (the coordinator a QML type),
// so every program that links the module needs their destructors and the coordinator's QML-facing
// members. Until their implementations are in the tree, these stand-ins let the screen tests link; each
// part compiles to nothing once the real file is there.
#if !__has_include("mindful-pause/MindfulPauseCoordinator.cpp")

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

#endif

#if !__has_include("mindful-pause/MindfulPauseStats.cpp")

#include "mindful-pause/MindfulPauseStats.h"

MindfulPauseStats::~MindfulPauseStats() = default;

#endif
