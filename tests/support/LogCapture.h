#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// Records the messages of the logging categories whose names start with `prefix` while it lives, and
// lets every other message through as before. With `switchDebugOn` their debug messages are switched on
// for the time (the programs leave them off); without, the categories stay as the rules set them. With
// `toStdout` each recorded message is also written to standard output as one line, in order with what
// the code prints there (for a test that reads both through StdoutCapture). One records at a time.
class LogCapture {
public:
    struct Line {
        QtMsgType type;
        QString category;
        QString message;
    };

    explicit LogCapture(const char* prefix, bool switchDebugOn = true, bool toStdout = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QList<Line> lines() const;
    // The recorded messages of one type.
    QList<Line> linesOf(QtMsgType type) const;
    // Every recorded message followed by a line feed, and stops recording.
    QString finish();

private:
    bool m_recording = false;
};
