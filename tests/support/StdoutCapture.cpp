/*
 * Points descriptor 1 at an unlinked temporary file and later restores it, so writes that bypass
 * stdio are caught too.
 */
#include "support/StdoutCapture.h"

#include <QByteArray>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

StdoutCapture::StdoutCapture()
{
    // Text buffered before the capture must leave first, or it would land in the file.
    std::fflush(stdout);
    char name[] = "/tmp/vesk-stdout-XXXXXX";
    m_fileFd = ::mkstemp(name);
    ::unlink(name);
    m_savedFd = ::dup(STDOUT_FILENO);
    ::dup2(m_fileFd, STDOUT_FILENO);
}

StdoutCapture::~StdoutCapture() { finish(); }

QString StdoutCapture::finish()
{
    // The destructor calls this again; the descriptors must be closed only once.
    if (m_finished)
        return m_text;
    m_finished = true;
    std::fflush(stdout);
    ::dup2(m_savedFd, STDOUT_FILENO);
    ::close(m_savedFd);
    QByteArray bytes;
    ::lseek(m_fileFd, 0, SEEK_SET);
    char buffer[4096];
    for (ssize_t n; (n = ::read(m_fileFd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, n);
    ::close(m_fileFd);
    m_text = QString::fromUtf8(bytes);
    return m_text;
}
