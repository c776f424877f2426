#pragma once

#include <QList>
#include <QMutex>
#include <QUrl>

namespace platform {

// Opens an address with the desktop's default handler: a web page in the user's browser.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // False when the desktop refused: the address is not absolute, or no handler could be started.
    virtual bool open(const QUrl& url) = 0;
};

// The desktop's opener: "xdg-open" with the address as its one argument (never through a shell),
// started detached so that a browser that keeps it waiting never blocks the caller.
class SystemUrlOpener final : public UrlOpener {
public:
    bool open(const QUrl& url) override;
};

// Opens nothing: records each address it was asked to open, in order, and answers as told. Used by
// tests and trial runs, where no real browser should appear.
class RecordingUrlOpener final : public UrlOpener {
public:
    bool open(const QUrl& url) override;

    QList<QUrl> opened() const;
    // While set, every request is recorded and refused.
    void setRefusing(bool refusing);

private:
    mutable QMutex m_mutex;
    QList<QUrl> m_opened;
    bool m_refusing = false;
};

} // namespace platform
