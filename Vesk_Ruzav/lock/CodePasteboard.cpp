/*
 * Passes each text to one writer shared by the whole process and created at first use; setting an
 * empty writer brings back the system clipboard's.
 */
#include "lock/CodePasteboard.h"

#include "lock/EmergencyCodesViewModel.h"

namespace {

CodePasteboard::Writer& writer()
{
    static CodePasteboard::Writer instance = EmergencyCodesViewModel::systemPasteboard();
    return instance;
}

} // namespace

CodePasteboard* CodePasteboard::create(QQmlEngine*, QJSEngine*)
{
    return new CodePasteboard;
}

void CodePasteboard::setWriter(Writer w)
{
    writer() = w ? std::move(w) : EmergencyCodesViewModel::systemPasteboard();
}

void CodePasteboard::setString(const QString& text)
{
    writer()(text);
}
