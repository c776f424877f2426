#include "WidgetProgram.h"

#include "PrayerTimeline.h"
#include "PrayerWidgetModel.h"

#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/TrialClock.h"
#include "platform/X11Desktop.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSaveFile>
#include <QTimer>

namespace prayerwidget {

namespace {

constexpr qint64 trialClockFileLimit = 4096;
constexpr qint64 placementFileLimit = 64 * 1024;

std::optional<QByteArray> readSmallFile(const QString& path, qint64 limit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.isSequential())
        return std::nullopt;
    QByteArray bytes = file.read(limit + 1);
    if (bytes.size() > limit)
        return std::nullopt;
    return bytes;
}

} // namespace

WidgetOptions parseWidgetOptions(const QStringList& arguments, bool trialsAllowed)
{
    WidgetOptions options;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        const auto value = [&]() -> std::optional<QString> {
            if (i + 1 >= arguments.size())
                return std::nullopt;
            return arguments[++i];
        };
        const bool trialSwitch = argument == QLatin1String("--trial-clock-file")
                                 || argument == QLatin1String("--print-entries")
                                 || argument == QLatin1String("--screenshot-dir");
        if (trialSwitch && !trialsAllowed) {
            options.error = argument + QStringLiteral(" is only for trial runs");
            return options;
        }
        if (argument == QLatin1String("--family")) {
            const auto family = value();
            if (!family || (*family != QLatin1String("small") && *family != QLatin1String("medium"))) {
                options.error = QStringLiteral("--family takes small or medium");
                return options;
            }
            options.family = *family;
            options.familyGiven = true;
        } else if (argument == QLatin1String("--trial-clock-file") || argument == QLatin1String("--screenshot-dir")) {
            const auto path = value();
            if (!path || path->isEmpty()) {
                options.error = argument + QStringLiteral(" takes a path");
                return options;
            }
            (argument == QLatin1String("--trial-clock-file") ? options.trialClockFile : options.screenshotDir) = *path;
        } else if (argument == QLatin1String("--print-entries")) {
            options.printEntries = true;
        } else {
            options.error = QStringLiteral("unknown argument ") + argument;
            return options;
        }
    }
    return options;
}

std::optional<QDateTime> readTrialInstant(const QString& path)
{
    const auto bytes = readSmallFile(path, trialClockFileLimit);
    if (!bytes)
        return std::nullopt;
    const QDateTime instant = QDateTime::fromString(QString::fromUtf8(*bytes).trimmed(), Qt::ISODate);
    if (!instant.isValid() || instant.timeSpec() == Qt::LocalTime)
        return std::nullopt;
    return instant.toUTC();
}

WidgetPlacement WidgetPlacement::load(const QString& file)
{
    WidgetPlacement placement;
    const auto bytes = readSmallFile(file, placementFileLimit);
    if (!bytes)
        return placement;
    const QJsonObject o = QJsonDocument::fromJson(*bytes).object();
    if (o.value("x").isDouble() && o.value("y").isDouble())
        placement.position = QPoint(o.value("x").toInt(), o.value("y").toInt());
    const QString family = o.value("family").toString();
    if (family == QLatin1String("small") || family == QLatin1String("medium"))
        placement.family = family;
    return placement;
}

void WidgetPlacement::save(const QString& file) const
{
    QJsonObject o;
    if (position) {
        o.insert("x", position->x());
        o.insert("y", position->y());
    }
    if (family)
        o.insert("family", *family);
    QDir().mkpath(QFileInfo(file).path());
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return;
    out.write(QJsonDocument(o).toJson(QJsonDocument::Compact));
    out.commit();
}

WidgetProgram::WidgetProgram(WidgetOptions options, QString sharedDirectory, QString placementFile, QObject* parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_placementFile(std::move(placementFile))
{
    if (!m_options.trialClockFile.isEmpty()) {
        auto trial = std::make_unique<platform::TrialClock>(readTrialInstant(m_options.trialClockFile));
        m_trialClock = trial.get();
        m_clock = std::move(trial);
    } else {
        m_clock = std::make_unique<platform::SystemClock>();
    }
    m_provider = std::make_unique<PrayerTimelineProvider>(std::move(sharedDirectory), *m_clock);
    m_model = std::make_unique<PrayerWidgetModel>(*m_provider, *m_clock);

    const WidgetPlacement placement = WidgetPlacement::load(m_placementFile);
    m_model->setFamily(m_options.familyGiven ? m_options.family : placement.family.value_or(m_options.family));

    m_placementTimer = new QTimer(this);
    m_placementTimer->setSingleShot(true);
    m_placementTimer->setInterval(400);
    connect(m_placementTimer, &QTimer::timeout, this, &WidgetProgram::savePlacement);
    connect(m_model.get(), &PrayerWidgetModel::familyChanged, m_placementTimer, qOverload<>(&QTimer::start));
    connect(m_model.get(), &PrayerWidgetModel::entryChanged, this, &WidgetProgram::entryShown);
    connect(m_model.get(), &PrayerWidgetModel::familyChanged, this, &WidgetProgram::entryShown);
}

WidgetProgram::~WidgetProgram()
{
    // The window goes before the model it shows.
    m_window.reset();
    m_engine.reset();
}

bool WidgetProgram::start()
{
    m_engine = std::make_unique<QQmlEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    QObject::connect(m_engine.get(), &QQmlEngine::quit, QCoreApplication::instance(), &QCoreApplication::quit,
                     Qt::QueuedConnection);
    QQmlComponent component(m_engine.get(), QUrl(QStringLiteral("qrc:/qt/qml/VeskRuzav/PrayerWidget/Main.qml")));
    // Creating from a component with errors is not safe on this Qt.
    QObject* object = component.isReady()
                          ? component.createWithInitialProperties({{"widget", QVariant::fromValue(m_model.get())}})
                          : nullptr;
    m_window.reset(qobject_cast<QQuickWindow*>(object));
    if (!m_window) {
        delete object;
        platform::consoleLine(QStringLiteral("[PrayerWidget] the window could not be loaded: ") + component.errorString());
        return false;
    }
    // A desktop widget: no frame, below the other windows (the window manager's "below" state), no
    // taskbar or pager entry.
    m_window->setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint);
    if (const auto position = WidgetPlacement::load(m_placementFile).position)
        m_window->setPosition(*position);
    connect(m_window.get(), &QWindow::xChanged, m_placementTimer, qOverload<>(&QTimer::start));
    connect(m_window.get(), &QWindow::yChanged, m_placementTimer, qOverload<>(&QTimer::start));

    if (m_trialClock)
        followTrialClockFile();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected())
        m_model->listenForReloads(bus);
    m_model->start();
    platform::keepWindowOffTaskbar(m_window.get());
    m_window->show();
    entryShown();
    return true;
}

void WidgetProgram::followTrialClockFile()
{
    // The file is replaced or rewritten to move the clock: its folder and the file itself are watched.
    const QString file = m_options.trialClockFile;
    m_clockFileWatcher.addPath(QFileInfo(file).absolutePath());
    if (QFileInfo::exists(file))
        m_clockFileWatcher.addPath(file);
    const auto reread = [this, file] {
        if (QFileInfo::exists(file) && !m_clockFileWatcher.files().contains(file))
            m_clockFileWatcher.addPath(file);
        const auto instant = readTrialInstant(file);
        if (!instant)
            return;
        // The trial clock only moves forward; it fires what falls due on the way. Timers set while it
        // catches up count from the real time it reaches, so the timeline is taken again from there.
        const qint64 ahead = m_clock->now().msecsTo(*instant);
        if (ahead <= 0)
            return;
        m_trialClock->skip(platform::Duration(ahead));
        m_model->reload();
    };
    connect(&m_clockFileWatcher, &QFileSystemWatcher::fileChanged, this, reread);
    connect(&m_clockFileWatcher, &QFileSystemWatcher::directoryChanged, this, reread);
}

void WidgetProgram::entryShown()
{
    if (!m_window)
        return;
    const QString line = m_model->summaryLine();
    if (line == m_lastLine)
        return;
    m_lastLine = line;
    if (m_options.printEntries)
        platform::consoleLine(line);
    if (!m_options.screenshotDir.isEmpty()) {
        const int number = ++m_screenshots;
        // After the window has drawn the new entry.
        QTimer::singleShot(150, this, [this, number] {
            QDir().mkpath(m_options.screenshotDir);
            const QString name = QStringLiteral("prayer-widget-%1-%2.png")
                                     .arg(number, 3, 10, QLatin1Char('0'))
                                     .arg(m_model->family());
            m_window->grabWindow().save(QDir(m_options.screenshotDir).filePath(name));
        });
    }
}

void WidgetProgram::savePlacement()
{
    WidgetPlacement placement;
    if (m_window)
        placement.position = m_window->position();
    placement.family = m_model->family();
    placement.save(m_placementFile);
}

} // namespace prayerwidget
