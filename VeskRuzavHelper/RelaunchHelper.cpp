#include "RelaunchHelper.h"

#include "platform/Paths.h"
#include "platform/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

std::optional<HelperTarget> helperTargetOf(const QString& helperExecutable)
{
    // <helper bundle>/Contents/MacOS/<program>; a program outside a bundle counts its folder as its own.
    QDir own = QFileInfo(helperExecutable).absoluteDir();
    QDir contents = own;
    if (own.dirName() == QLatin1String("MacOS") && contents.cdUp() && contents.dirName() == QLatin1String("Contents")) {
        QDir bundle = contents;
        if (bundle.cdUp())
            own = bundle;
    }
    QString bundlePath = QDir::cleanPath(own.absolutePath());
    for (int i = 0; i < 4; ++i) {
        if (bundlePath == QLatin1String("/"))
            return std::nullopt;
        bundlePath = QFileInfo(bundlePath).path();
    }

    QFile file(bundlePath + QStringLiteral("/Contents/Info.plist"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const auto parsed = platform::plist::parse(file.read(1024 * 1024));
    if (!parsed || parsed->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap info = parsed->toMap();
    const QVariant identifier = info.value(QStringLiteral("CFBundleIdentifier"));
    const QVariant program = info.value(QStringLiteral("CFBundleExecutable"));
    if (identifier.typeId() != QMetaType::QString || identifier.toString().isEmpty()
        || program.typeId() != QMetaType::QString || program.toString().isEmpty())
        return std::nullopt;
    // The program's name comes from a file: it must name a file inside the bundle's MacOS folder.
    const QString programs = bundlePath + QStringLiteral("/Contents/MacOS");
    const QString executable = QDir::cleanPath(programs + QLatin1Char('/') + program.toString());
    if (program.toString().contains(QLatin1Char('/')) || !platform::isPathInside(executable, programs)
        || executable == programs)
        return std::nullopt;
    return HelperTarget{bundlePath, identifier.toString(), executable};
}

RelaunchHelper::RelaunchHelper(HelperTarget target, platform::Defaults& applicationDomain,
                               platform::ProgramProcesses& table, platform::Clock& clock,
                               platform::ProcessLauncher& launcher, std::function<void(int)> exit)
    : m_target(std::move(target))
    , m_domain(applicationDomain)
    , m_table(table)
    , m_launcher(launcher)
    , m_exit(std::move(exit))
    , m_watch(table, clock, m_target.executable, [this](qint64) { handleAppTermination(); })
{
}

void RelaunchHelper::handleAppTermination()
{
    if (!isSessionActive()) {
        if (m_report)
            m_report(QStringLiteral("the application ended with no protected session; done"));
        m_exit(0);
        return;
    }
    // Another copy still runs: opening the application would only bring that one up.
    if (!m_table.running(m_target.executable).isEmpty())
        return;
    if (m_report)
        m_report(QStringLiteral("the application ended during a protected session; opening it again"));
    // A failed start is not reported: the next login, or the daemon, brings the application back.
    m_launcher.startDetached(m_target.executable, m_openArguments);
    m_watch.rescan();
}

bool RelaunchHelper::isSessionActive()
{
    m_domain.synchronize();
    const QVariant value = m_domain.value(QString::fromLatin1(sessionActiveKey));
    return value.typeId() == QMetaType::Bool && value.toBool();
}
