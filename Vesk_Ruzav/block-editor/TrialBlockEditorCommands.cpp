#include "block-editor/TrialBlockEditorCommands.h"

#include "block-editor/ActiveSessionDetailModel.h"
#include "block-editor/BlockEditorModel.h"
#include "block-editor/BlockEditorServices.h"
#include "block-editor/SessionTimeline.h"
#include "blocking/BlockingServices.h"
#include "blocking/ScheduleStore.h"
#include "websites/WebsiteCategory.h"

#include <QJsonArray>

#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/Platform.h"

#include <QTime>

using platform::consoleLine;

namespace {

const QStringList dayNames{QStringLiteral("sun"), QStringLiteral("mon"), QStringLiteral("tue"), QStringLiteral("wed"),
                           QStringLiteral("thu"), QStringLiteral("fri"), QStringLiteral("sat")};

QString formOf(const QString& word)
{
    if (word == QLatin1String("now"))
        return QStringLiteral("instant");
    if (word == QLatin1String("always"))
        return QStringLiteral("alltime");
    if (word == QLatin1String("schedule"))
        return QStringLiteral("daily");
    return {};
}

QString phaseName(SessionTimeline::Phase phase)
{
    switch (phase) {
    case SessionTimeline::Phase::running: return QStringLiteral("running");
    case SessionTimeline::Phase::always: return QStringLiteral("always");
    case SessionTimeline::Phase::upcoming: return QStringLiteral("upcoming");
    case SessionTimeline::Phase::ended: return QStringLiteral("ended");
    }
    return {};
}

} // namespace

void TrialBlockEditorCommands::registerCommands(TrialCommandRegistry& registry)
{
    const auto handler = [this](int line, const QString& command, const QStringList& arguments) {
        run(line, command, arguments);
    };
    registry.add(QStringLiteral("sessions"), {0, 0},
                 QStringLiteral("prints every stored session and where its timeline stands"),
                 handler, &TrialBlockEditorCommands::checkArguments);
    registry.add(QStringLiteral("editor-new"), {1, 1},
                 QStringLiteral("apps|websites  the user opens the editor sheet for a new block"),
                 handler, &TrialBlockEditorCommands::checkArguments);
    registry.add(QStringLiteral("editor-edit"), {1, -1},
                 QStringLiteral("<name>  the user opens the editor sheet on the stored session of that name"),
                 handler, &TrialBlockEditorCommands::checkArguments);
    registry.add(QStringLiteral("editor-set"), {2, -1},
                 QStringLiteral("<field> <value…>  the user changes one field of the open sheet"),
                 handler, &TrialBlockEditorCommands::checkArguments);
    registry.add(QStringLiteral("editor-save"), {0, 0},
                 QStringLiteral("the user presses Save; prints what the editor did"),
                 handler, &TrialBlockEditorCommands::checkArguments);
    registry.add(QStringLiteral("detail"), {1, -1},
                 QStringLiteral("<name>  prints what the session's detail screen shows"),
                 handler, &TrialBlockEditorCommands::checkArguments);
    registry.add(QStringLiteral("detail-stop"), {1, -1},
                 QStringLiteral("<name>  the user stops the session from its detail screen"),
                 handler, &TrialBlockEditorCommands::checkArguments);
}

std::optional<QString> TrialBlockEditorCommands::checkArguments(const QString& command, const QStringList& arguments)
{
    if (command == QLatin1String("editor-new") && arguments[0] != QLatin1String("apps")
        && arguments[0] != QLatin1String("websites"))
        return QStringLiteral("editor-new takes apps or websites, not '%1'").arg(arguments[0]);
    if (command != QLatin1String("editor-set"))
        return std::nullopt;
    static const QStringList fields{QStringLiteral("name"),  QStringLiteral("form"), QStringLiteral("minutes"),
                                    QStringLiteral("start"), QStringLiteral("end"),  QStringLiteral("days"),
                                    QStringLiteral("strict"), QStringLiteral("apps"), QStringLiteral("sites"),
                                    QStringLiteral("categories")};
    const QString& field = arguments[0];
    if (!fields.contains(field))
        return QStringLiteral("editor-set has no field '%1'").arg(field);
    if (field == QLatin1String("form") && formOf(arguments[1]).isEmpty())
        return QStringLiteral("the form is now, always or schedule, not '%1'").arg(arguments[1]);
    if ((field == QLatin1String("start") || field == QLatin1String("end"))
        && !QTime::fromString(arguments[1], QStringLiteral("HH:mm")).isValid())
        return QStringLiteral("%1 needs a time HH:mm, not '%2'").arg(field, arguments[1]);
    if (field == QLatin1String("days")) {
        for (const QString& day : arguments[1].split(QLatin1Char(',')))
            if (!dayNames.contains(day))
                return QStringLiteral("unknown day '%1' (sun … sat)").arg(day);
    }
    return std::nullopt;
}

TrialBlockEditorCommands::TrialBlockEditorCommands(Reach reach, QObject* parent)
    : QObject(parent)
    , m_reach(std::move(reach))
{
}

TrialBlockEditorCommands::~TrialBlockEditorCommands() = default;

void TrialBlockEditorCommands::attach()
{
    m_editor.reset();
}

std::optional<QString> TrialBlockEditorCommands::sessionIdNamed(const QString& name) const
{
    auto& platform = *m_reach.platform();
    ScheduleStore store(platform.standardDefaults(), platform.defaultCenter(), platform.clock(),
                        m_reach.blocking()->childBlocker);
    for (const PCSchedule& session : store.schedules())
        if (session.name == name)
            return session.id;
    return std::nullopt;
}

void TrialBlockEditorCommands::run(int line, const QString& command, const QStringList& arguments)
{
    if (!m_reach.platform()) {
        consoleLine(QStringLiteral("trial: line %1: no application to drive").arg(line));
        return;
    }
    const QString name = arguments.join(QLatin1Char(' '));

    if (command == QLatin1String("sessions")) {
        printSessions();
    } else if (command == QLatin1String("detail") || command == QLatin1String("detail-stop")) {
        const std::optional<QString> id = sessionIdNamed(name);
        if (!id) {
            consoleLine(QStringLiteral("trial: line %1: no session is named '%2'").arg(line).arg(name));
            return;
        }
        ActiveSessionDetailModel detail(m_reach.editor()->detail.get());
        detail.setScheduleId(*id);
        detail.setShown(true);
        consoleLine(QStringLiteral("Detail \"%1\": %2 — %3%4; %5")
                        .arg(detail.name(), detail.phase(), detail.statusText(),
                             detail.showsTimes() ? QStringLiteral(" (%1 – %2)").arg(detail.startText(), detail.endText())
                                                 : QString(),
                             detail.isStrict() ? QStringLiteral("strict") : detail.stopTitle()));
        if (command == QLatin1String("detail-stop")) {
            // The stop button, then its confirmation (a strict session shows its lock instead).
            detail.stop();
            if (detail.showStopConfirmation())
                detail.confirmStop();
            if (detail.showStrictLockedAlert())
                consoleLine(QStringLiteral("Detail: \"%1\" — %2").arg(detail.strictAlertTitle(), detail.strictAlertMessage()));
            printSessions();
        }
    } else if (command == QLatin1String("editor-new") || command == QLatin1String("editor-edit")) {
        std::optional<QString> id;
        if (command == QLatin1String("editor-edit") && !(id = sessionIdNamed(name))) {
            consoleLine(QStringLiteral("trial: line %1: no session is named '%2'").arg(line).arg(name));
            return;
        }
        m_editor = std::make_unique<BlockEditorModel>();
        connect(m_editor.get(), &BlockEditorModel::refused, this,
                [](const QString& refusal) { consoleLine(QStringLiteral("Editor: refused (%1)").arg(refusal)); });
        connect(m_editor.get(), &BlockEditorModel::dismissRequested, this,
                [] { consoleLine(QStringLiteral("Editor: saved and closed")); });
        m_editor->open(id ? QString() : arguments[0], id.value_or(QString()));
        consoleLine(QStringLiteral("Editor: %1 %2 block \"%3\"%4")
                        .arg(m_editor->isEditing() ? QStringLiteral("editing the") : QStringLiteral("a new"),
                             m_editor->kind(), m_editor->name(),
                             m_editor->isLocked() ? QStringLiteral(", locked (strict)") : QString()));
    } else if (!m_editor) {
        if (command.startsWith(QLatin1String("editor-")))
            consoleLine(QStringLiteral("trial: line %1: no editor is open").arg(line));
    } else if (command == QLatin1String("editor-set")) {
        setField(line, arguments[0], arguments.mid(1));
    } else if (command == QLatin1String("editor-save")) {
        if (!m_editor->canSave())
            consoleLine(QStringLiteral("Editor: Save is not available (%1)").arg(m_editor->footerDetail()));
        else
            m_editor->save();
        if (m_editor->showLockedAlert())
            consoleLine(QStringLiteral("Editor: \"%1\" — %2").arg(m_editor->lockedAlertTitle(), m_editor->lockedAlertMessage()));
        printSessions();
    }
}

void TrialBlockEditorCommands::setField(int line, const QString& field, const QStringList& values)
{
    BlockEditorModel& editor = *m_editor;
    if (field == QLatin1String("name")) {
        editor.setName(values.join(QLatin1Char(' ')));
    } else if (field == QLatin1String("form")) {
        editor.setType(formOf(values[0]));
    } else if (field == QLatin1String("minutes")) {
        editor.setMinutes(values[0].toInt());
    } else if (field == QLatin1String("start") || field == QLatin1String("end")) {
        const QTime time = QTime::fromString(values[0], QStringLiteral("HH:mm"));
        QDateTime moment = (field == QLatin1String("start") ? editor.start() : editor.end());
        moment.setTime(time);
        field == QLatin1String("start") ? editor.setStart(moment) : editor.setEnd(moment);
    } else if (field == QLatin1String("days")) {
        QVariantList days;
        for (const QString& day : values[0].split(QLatin1Char(',')))
            days << int(dayNames.indexOf(day) + 1);
        editor.setDays(days);
    } else if (field == QLatin1String("strict")) {
        editor.setStrict(values[0] == QLatin1String("on"));
    } else if (field == QLatin1String("apps")) {
        editor.setApps(values);
    } else if (field == QLatin1String("categories")) {
        // The picker's chips: whole categories of the catalogue, by short name ("social", "shopping", …).
        QJsonArray chosen;
        for (const QString& wanted : values) {
            for (const WebsiteCategory& category : WebsiteCategory::pickerCategories()) {
                if (category.nameKey == QStringLiteral("category.") + wanted) {
                    WebsiteCategory enabled = category;
                    enabled.isEnabled = true;
                    chosen.append(enabled.toJson());
                }
            }
        }
        QVariantMap targets = editor.targetsJson();
        targets.insert(QStringLiteral("webCategories"), chosen.toVariantList());
        editor.setTargetsJson(targets);
    } else if (field == QLatin1String("sites")) {
        QStringList sites;
        for (const QString& site : values)
            sites << BlockEditorModel::cleanDomain(site);
        editor.setSites(sites);
    } else {
        consoleLine(QStringLiteral("trial: line %1: unknown field %2").arg(line).arg(field));
        return;
    }
    consoleLine(QStringLiteral("Editor: %1 — %2; %3").arg(editor.footerHead(), editor.footerDetail(),
                                                        editor.canSave() ? QStringLiteral("can save")
                                                                         : QStringLiteral("cannot save yet")));
}

void TrialBlockEditorCommands::printSessions()
{
    auto& platform = *m_reach.platform();
    ScheduleStore store(platform.standardDefaults(), platform.defaultCenter(), platform.clock(),
                        m_reach.blocking()->childBlocker);
    if (store.schedules().isEmpty()) {
        consoleLine(QStringLiteral("Sessions: none"));
        return;
    }
    for (const PCSchedule& session : store.schedules()) {
        const SessionTimeline timeline = sessionTimeline(session, platform.clock().now(), platform.clock().timeZone(),
                                                         m_reach.blocking()->emergencyPassSkips);
        consoleLine(QStringLiteral("Session \"%1\": %2%3, %4; %5, %6%%7")
                        .arg(session.name, scheduleTypeRawValue(session.type),
                             session.isStrict ? QStringLiteral(" strict") : QString(), session.targets.summary(),
                             phaseName(timeline.phase))
                        .arg(qRound(timeline.progress * 100))
                        .arg(timeline.remaining ? QStringLiteral(", %1 left").arg(sessionRemainingText(*timeline.remaining))
                                                : QString()));
    }
}
