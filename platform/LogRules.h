#pragma once

namespace platform {

// The rules the application's log starts from. The programs' own categories ("vesk.…") log their
// routine lines at debug level, which Qt leaves off for them (each is declared with QtInfoMsg as its
// least level); these rules also leave out the web engine's start-up dump of its graphics set-up and
// command line. QT_LOGGING_RULES (or a QT_LOGGING_CONF file) overrides them, for example
// QT_LOGGING_RULES="qt.webenginecontext.info=true;vesk.*.debug=true".
inline constexpr const char* defaultLogRules = "qt.webenginecontext.info=false";

// Installs defaultLogRules as the programmatic rules (QLoggingCategory::setFilterRules). Call early in
// main, before the web engine starts.
void installDefaultLogRules();

} // namespace platform
