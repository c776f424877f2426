#include "platform/NameLookup.h"

#include <QUrl>

#include <netdb.h>
#include <sys/socket.h>
#include <sys/types.h>

namespace platform {

QSet<QString> SystemNameLookup::resolveAddresses(const QString& host)
{
    // The resolver takes ASCII names; an internationalised name goes in its ACE form.
    const QByteArray name = QUrl::toAce(host);
    if (name.isEmpty())
        return {};

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* answers = nullptr;
    if (getaddrinfo(name.constData(), nullptr, &hints, &answers) != 0 || !answers)
        return {};

    QSet<QString> addresses;
    for (const addrinfo* a = answers; a; a = a->ai_next) {
        char text[1025] = {};
        if (getnameinfo(a->ai_addr, a->ai_addrlen, text, sizeof text, nullptr, 0, NI_NUMERICHOST) == 0)
            addresses.insert(QString::fromLatin1(text));
    }
    freeaddrinfo(answers);
    return addresses;
}

} // namespace platform
