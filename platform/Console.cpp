/*
 * Puts the text's UTF-8 bytes and the line feed in one buffer and hands it to write(2), carrying
 * on after a partial write.
 */
#include "platform/Console.h"

#include <cerrno>
#include <unistd.h>

namespace platform {

void consoleLine(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    bytes.append('\n');
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, p, static_cast<size_t>(left));
        if (n < 0) {
            // A signal that came before any byte was written only repeats the call.
            if (errno == EINTR)
                continue;
            return;
        }
        p += n;
        left -= n;
    }
}

} // namespace platform
