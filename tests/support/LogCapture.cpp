#include "support/LogCapture.h"

#include "platform/Console.h"

#include <QLoggingCategory>
#include <QMutex>

#include <gtest/gtest.h>

#include <utility>

namespace {

QMutex mutex;
QByteArray capturedPrefix;
QList<LogCapture::Line> captured;
bool recording = false;
bool switchedOn = false;
bool echoed = false;
QtMessageHandler previousHandler = nullptr;
QLoggingCategory::CategoryFilter previousFilter = nullptr;

bool isCaptured(const char* category) { return QByteArray(category).startsWith(capturedPrefix); }

void filter(QLoggingCategory* category)
{
    if (previousFilter)
        previousFilter(category);
    if (isCaptured(category->categoryName()))
        category->setEnabled(QtDebugMsg, true);
}

void handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    {
        QMutexLocker lock(&mutex);
        if (recording && context.category && isCaptured(context.category)) {
            captured.append({type, QString::fromLatin1(context.category), message});
            if (echoed)
                platform::consoleLine(message);
            return;
        }
    }
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

LogCapture::LogCapture(const char* prefix, bool switchDebugOn, bool toStdout)
{
    {
        QMutexLocker lock(&mutex);
        if (recording) {
            ADD_FAILURE() << "a LogCapture records while another one does";
            return;
        }
        capturedPrefix = prefix;
        echoed = toStdout;
        captured.clear();
        recording = true;
    }
    m_recording = true;
    previousHandler = qInstallMessageHandler(handler);
    switchedOn = switchDebugOn;
    if (switchDebugOn)
        previousFilter = QLoggingCategory::installFilter(filter);
}

LogCapture::~LogCapture()
{
    finish();
}

QList<LogCapture::Line> LogCapture::lines() const
{
    QMutexLocker lock(&mutex);
    return captured;
}

QList<LogCapture::Line> LogCapture::linesOf(QtMsgType type) const
{
    QList<Line> of;
    for (const Line& line : lines()) {
        if (line.type == type)
            of << line;
    }
    return of;
}

QString LogCapture::finish()
{
    QString text;
    if (!std::exchange(m_recording, false))
        return text;
    {
        QMutexLocker lock(&mutex);
        recording = false;
        for (const Line& line : captured)
            text += line.message + QLatin1Char('\n');
    }
    // Puts the earlier filter back, which switches the captured categories' debug messages off again.
    if (switchedOn)
        QLoggingCategory::installFilter(previousFilter);
    qInstallMessageHandler(previousHandler);
    return text;
}
