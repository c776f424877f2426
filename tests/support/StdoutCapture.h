#pragma once

#include <QString>

// Captures what the process writes to standard output while it lives.
class StdoutCapture {
public:
    StdoutCapture();
    ~StdoutCapture();
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;

    // Everything written so far (UTF-8), and stops capturing.
    QString finish();

private:
    int m_savedFd = -1;
    int m_fileFd = -1;
    QString m_text;
    bool m_finished = false;
};
