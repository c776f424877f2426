#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace platform {
class Keychain;
}

// Keeps a copy of an item's bytes that do not decode, in the same keychain (they may be secrets, so
// never in a file): under the account "<account>.corrupt.<UTC time>" of the same service, in the
// data-protection store, unless such a copy of the same bytes is kept already. One console line names
// the copy. The item itself is left as it is: whoever reads it decides what it stands for. Answers the
// account of the copy (the earlier one when the bytes were kept already), empty when it could not be
// written.
QString setAsideUndecodableItem(platform::Keychain& keychain, const QString& service, const QString& account,
                                const QByteArray& bytes, const QDateTime& now, const QString& what);
