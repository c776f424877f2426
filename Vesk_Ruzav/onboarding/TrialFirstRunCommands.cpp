/*
 * Adds script commands that drive the running user interface by class, method and property name,
 * and print what happens to the console. A command looks up its target among the visible windows,
 * then reads, writes or invokes it through Qt's meta-object system. Holding commands receive a
 * done callback that lets the script go on; failures print a line and call it too, so a script
 * does not stall on them. Commands that may move the onboarding flow end in settle, which waits
 * for a step change under way. Timers and network replies use this object as their context, so
 * their callbacks stop when it is destroyed.
 */
#include "onboarding/TrialFirstRunCommands.h"

#include "onboarding/OnboardingFlow.h"
#include "platform/Console.h"
#include "platform/DnsConfigurationControl.h"
#include "platform/DnsSettings.h"
#include "platform/Platform.h"
#include "platform/UrlOpener.h"

#include <QGuiApplication>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTimer>
#include <QUrlQuery>

#include <memory>

using platform::consoleLine;

namespace {

constexpr int firstRunPollMs = 50;
constexpr int firstRunAwaitDefaultSeconds = 30;
constexpr int firstRunSettleTurns = 200; // 10 s at the poll's pace
constexpr int firstRunPageTimeoutMs = 15000;

// A QML type's instances carry the type's name followed by "_QMLTYPE_<n>" (or "_QML_<n>").
bool firstRunClassMatches(const QObject* object, const QString& name)
{
    const QString className = QString::fromLatin1(object->metaObject()->className());
    if (className == name)
        return true;
    // The underscore keeps names apart that merely begin alike: for "Sheet", both
    // "Sheet_QMLTYPE_7" and "Sheet_QML_3" match, while "SheetRow_QMLTYPE_7" does not.
    return className.startsWith(name + QLatin1String("_QML"));
}

// False when the object belongs to a view on its way out (disabled as it leaves) or not shown.
bool firstRunOnScreen(const QObject* object)
{
    // The walk starts at the object itself and stops at the nearest Quick item. That one is
    // enough, because an item's enabled and visible states already take in those of its parent
    // items. An object with no item above it, such as a window, counts as on screen.
    for (const QObject* up = object; up; up = up->parent()) {
        if (const auto* item = qobject_cast<const QQuickItem*>(up))
            return item->isEnabled() && item->isVisible();
    }
    return true;
}

// Turns a property value into the text that show prints and await compares, so a change of format
// here also changes which awaited values match. A true bool reads "true", the number 0.4 reads
// "0.4".
QString firstRunShownValue(const QVariant& value)
{
    if (!value.isValid())
        return QStringLiteral("(none)");
    // Tested before the general string conversion, which yields text only for a list of exactly
    // one string.
    if (value.metaType().id() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1String(", "));
    if (value.metaType().flags().testFlag(QMetaType::PointerToQObject)) {
        const QObject* object = value.value<QObject*>();
        return object ? QString::fromLatin1(object->metaObject()->className()) : QStringLiteral("(none)");
    }
    if (value.metaType().id() == QMetaType::QVariantList) {
        // A list of rows: each row by its identifying fields.
        QStringList rows;
        for (const QVariant& row : value.toList()) {
            if (row.metaType().id() != QMetaType::QVariantMap) {
                rows << row.toString();
                continue;
            }
            const QVariantMap fields = row.toMap();
            QStringList named;
            // Fields are taken in this order, whatever the map's own: a row with name "Work", id
            // "a1" and a colour becomes "a1/Work". A row with none of these keys still shows as
            // "(row)", so the number of rows stays visible.
            for (const char* key : {"id", "code", "role", "level", "name", "title"}) {
                if (fields.contains(QLatin1String(key)))
                    named << fields.value(QLatin1String(key)).toString();
            }
            rows << (named.isEmpty() ? QStringLiteral("(row)") : named.join(QLatin1Char('/')));
        }
        return QStringLiteral("[%1]").arg(rows.join(QLatin1String(", ")));
    }
    if (value.metaType().id() == QMetaType::QUrl)
        return value.toUrl().toString();
    if (value.canConvert<QString>())
        return value.toString();
    return QStringLiteral("(%1)").arg(QString::fromLatin1(value.typeName()));
}

QString firstRunUnescaped(QString text)
{
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&#39;"), QLatin1String("'"));
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    // The ampersand has to come last. "&amp;lt;" stands for the text "&lt;"; replacing the
    // ampersand first would go on to turn it into "<".
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}

// The first form of a page: where it posts, and the hidden fields it carries.
struct FirstRunForm {
    QString action;
    // A list of pairs keeps the page's order and any repeated names, both of which a hash would
    // lose.
    QList<std::pair<QString, QString>> hidden;
};

// Reads the form with patterns, not an HTML parser, so it suits simple pages only. Just the first
// form counts: if its method is not post, the result is empty even when a later form would post.
std::optional<FirstRunForm> firstRunFormOf(const QString& page)
{
    static const QRegularExpression formPattern(QStringLiteral("<form\\b([^>]*)>(.*?)</form>"),
                                                QRegularExpression::DotMatchesEverythingOption
                                                    | QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression inputPattern(QStringLiteral("<input\\b([^>]*)>"),
                                                 QRegularExpression::CaseInsensitiveOption);
    // Sees only attributes written with double quotes; one with no value, such as "required", or
    // with single quotes is passed over.
    static const QRegularExpression attributePattern(QStringLiteral("([a-zA-Z-]+)=\"([^\"]*)\""));
    const auto attributes = [](const QString& text) {
        QHash<QString, QString> found;
        // Attribute names are lower-cased so that the lookups below find "METHOD" as well as
        // "method"; the values keep their case and lose their HTML escapes.
        for (const QRegularExpressionMatch& match : attributePattern.globalMatch(text))
            found.insert(match.captured(1).toLower(), firstRunUnescaped(match.captured(2)));
        return found;
    };
    const QRegularExpressionMatch form = formPattern.match(page);
    if (!form.hasMatch())
        return std::nullopt;
    const QHash<QString, QString> formAttributes = attributes(form.captured(1));
    if (formAttributes.value(QStringLiteral("method")).toLower() != QLatin1String("post"))
        return std::nullopt;
    FirstRunForm result{formAttributes.value(QStringLiteral("action")), {}};
    for (const QRegularExpressionMatch& input : inputPattern.globalMatch(form.captured(2))) {
        const QHash<QString, QString> fields = attributes(input.captured(1));
        if (fields.value(QStringLiteral("type")).toLower() == QLatin1String("hidden"))
            result.hidden.append({fields.value(QStringLiteral("name")), fields.value(QStringLiteral("value"))});
    }
    return result;
}

// A page's text without its markup, shortened: what the person would read on it.
QString firstRunPageText(const QString& page)
{
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    static const QRegularExpression styles(QStringLiteral("<style\\b.*?</style>|<head\\b.*?</head>"),
                                           QRegularExpression::DotMatchesEverythingOption);
    QString text = page;
    // Goes first because removing tags alone would leave the style rules and the page title behind
    // as text.
    text.remove(styles);
    // Each tag becomes a space, so "<b>Wrong</b><p>password" reads "Wrong password" and not one
    // word. Unescaping waits until the tags are gone; otherwise an escaped "&lt;b&gt;" would be
    // stripped as if it were markup.
    text = firstRunUnescaped(text.replace(tags, QStringLiteral(" "))).simplified();
    return text.left(200);
}

} // namespace

TrialFirstRunCommands::TrialFirstRunCommands(Reach reach, QObject* parent)
    : QObject(parent)
    , m_reach(std::move(reach))
{
}

TrialFirstRunCommands::~TrialFirstRunCommands() = default;

// Searches each visible Quick window, first the window itself and then all objects below it. A
// later match replaces an earlier one, so with several instances on screen the last one reached is
// returned; null means there is none.
QObject* TrialFirstRunCommands::findLive(const QString& className)
{
    QObject* found = nullptr;
    const auto consider = [&](QObject* object) {
        if (firstRunClassMatches(object, className) && firstRunOnScreen(object))
            found = object;
    };
    const QList<QWindow*> windows = QGuiApplication::topLevelWindows();
    for (QWindow* window : windows) {
        auto* quick = qobject_cast<QQuickWindow*>(window);
        if (!quick || !quick->isVisible())
            continue;
        consider(quick);
        const QList<QObject*> inside = quick->findChildren<QObject*>();
        for (QObject* object : inside)
            consider(object);
    }
    return found;
}

// Follows a dotted path: "Card.model" finds the live Card and reads its model property. Only the
// first part is checked for being on screen. An unknown property, a value that is not an object,
// or a null object along the way makes the whole result null.
QObject* TrialFirstRunCommands::resolve(const QString& path)
{
    const QStringList parts = path.split(QLatin1Char('.'));
    QObject* object = findLive(parts.first());
    for (qsizetype i = 1; object && i < parts.size(); ++i) {
        const int index = object->metaObject()->indexOfProperty(parts[i].toLatin1().constData());
        object = index < 0 ? nullptr : object->metaObject()->property(index).read(object).value<QObject*>();
    }
    return object;
}

// Invokes a public slot or invokable method by name, with arguments given as text. The returned
// text is the problem when ok is false; otherwise it is the method's answer, or empty for a method
// that returns nothing.
QString TrialFirstRunCommands::press(QObject* target, const QString& method, const QStringList& arguments, bool* ok)
{
    *ok = false;
    const QMetaObject* meta = target->metaObject();
    // Counts down because a derived class's methods have higher indexes than its base's, so the
    // most derived one is met first. Overloads are told apart only by their number of arguments:
    // the first fit decides, and a failed conversion ends the search instead of trying the next.
    for (int i = meta->methodCount() - 1; i >= 0; --i) {
        const QMetaMethod candidate = meta->method(i);
        if (candidate.name() != method.toLatin1() || candidate.parameterCount() != arguments.size()
            || candidate.methodType() == QMetaMethod::Signal || candidate.access() != QMetaMethod::Public)
            continue;
        // Ten is the most arguments QMetaMethod::invoke takes here. The slots left over stay
        // default-made, which marks them as unused.
        std::array<QVariant, 10> values;
        // The type names the arguments point at live as long as the arguments.
        std::array<QByteArray, 10> typeNames;
        std::array<QGenericArgument, 10> passed;
        if (arguments.size() > int(values.size()))
            return QStringLiteral("%1 takes too many arguments").arg(method);
        for (int p = 0; p < arguments.size(); ++p) {
            values[p] = QVariant(arguments[p]);
            // Converts in place to the parameter's type: "3" becomes the int 3, while "abc" for an
            // int stops the call before anything has run.
            if (!values[p].convert(candidate.parameterMetaType(p)))
                return QStringLiteral("'%1' is not a %2").arg(arguments[p], QString::fromLatin1(candidate.parameterTypeName(p)));
            typeNames[p] = candidate.parameterTypeName(p);
            // Holds bare pointers into values and typeNames, so neither entry may change between
            // here and the invoke.
            passed[p] = QGenericArgument(typeNames[p].constData(), values[p].constData());
        }
        QVariant answer;
        QGenericReturnArgument answerSlot;
        if (candidate.returnMetaType().isValid() && candidate.returnMetaType().id() != QMetaType::Void) {
            // A default-made value of the return type gives the call a place to write its result.
            // For a void method the variant stays invalid, which is how the end of this block
            // knows there is no answer to show.
            answer = QVariant(candidate.returnMetaType());
            answerSlot = QGenericReturnArgument(candidate.typeName(), answer.data());
        }
        // A direct connection runs the method before invoke returns. The return value needs that,
        // and so do the arguments, which live in this loop's local arrays.
        if (!candidate.invoke(target, Qt::DirectConnection, answerSlot, passed[0], passed[1], passed[2], passed[3],
                              passed[4], passed[5], passed[6], passed[7], passed[8], passed[9]))
            return QStringLiteral("%1 could not be pressed").arg(method);
        *ok = true;
        return answer.isValid() ? QStringLiteral("answered %1").arg(firstRunShownValue(answer)) : QString();
    }
    return QStringLiteral("%1 has no button %2 taking %3 argument(s)")
        .arg(QString::fromLatin1(meta->className()), method)
        .arg(arguments.size());
}

// Writes a property from text after converting it to the property's own type, so "false" sets a
// bool to false and "12" an int to 12. As in press, ok tells whether the returned text is a
// problem.
QString TrialFirstRunCommands::set(QObject* target, const QString& property, const QString& value, bool* ok)
{
    *ok = false;
    const QMetaObject* meta = target->metaObject();
    const int index = meta->indexOfProperty(property.toLatin1().constData());
    if (index < 0)
        return QStringLiteral("%1 has no field %2").arg(QString::fromLatin1(meta->className()), property);
    const QMetaProperty field = meta->property(index);
    if (!field.isWritable())
        return QStringLiteral("%1 cannot be typed into").arg(property);
    QVariant converted(value);
    // The write is reached only after a successful conversion, so text that does not fit leaves
    // the property as it was.
    if (!converted.convert(field.metaType()) || !field.write(target, converted))
        return QStringLiteral("'%1' does not fit %2").arg(value, property);
    *ok = true;
    return {};
}

QString TrialFirstRunCommands::shown(const QObject* target, const QString& property)
{
    const int index = target->metaObject()->indexOfProperty(property.toLatin1().constData());
    // This comes back as ordinary text, not as an error: an await on a misspelt property keeps
    // looking until its time is up and then reports this as the value shown.
    if (index < 0)
        return QStringLiteral("(no such field)");
    return firstRunShownValue(target->metaObject()->property(index).read(target));
}

// The handlers index their arguments without checking, so they rely on the argument counts
// declared here; one that reads a further argument needs a higher minimum. Most of them capture
// this object, which must therefore live as long as the registry may call them. Where a second
// function is given, it returns a complaint about the arguments, or nothing to accept them.
void TrialFirstRunCommands::registerCommands(TrialCommandRegistry& registry)
{
    registry.addHolding(QStringLiteral("press"), {2, -1},
                        QStringLiteral("<class> <method> [argument …]  presses a button of the model on screen"),
                        [this](int line, const QString&, const QStringList& arguments, std::function<void()> done) {
                            Q_UNUSED(line);
                            pressCommand(line, arguments, std::move(done));
                        });
    registry.addHolding(
        QStringLiteral("press-row"), {5, 5},
        QStringLiteral("<class> <list> <field>~<text> <method> <field>  presses a row of a list, as a click on it does"),
        [this](int line, const QString&, const QStringList& arguments, std::function<void()> done) {
            pressRow(line, arguments, std::move(done));
        },
        [](const QString&, const QStringList& arguments) -> std::optional<QString> {
            // pressRow splits this argument at the tilde into a field and the text to look for.
            if (!arguments[2].contains(QLatin1Char('~')))
                return QStringLiteral("press-row picks its row with <field>~<text>, not '%1'").arg(arguments[2]);
            return std::nullopt;
        });
    registry.addHolding(QStringLiteral("set"), {3, -1},
                        QStringLiteral("<class> <property> <value …>  types into a field of the model on screen"),
                        [this](int line, const QString&, const QStringList& arguments, std::function<void()> done) {
                            setCommand(line, arguments, std::move(done));
                        });
    registry.add(QStringLiteral("show"), {2, -1},
                 QStringLiteral("<class> <property …>  prints what the model on screen shows"),
                 [](int line, const QString&, const QStringList& arguments) {
                     QObject* target = resolve(arguments[0]);
                     if (!target) {
                         consoleLine(QStringLiteral("trial: line %1: no %2 on screen").arg(line).arg(arguments[0]));
                         return;
                     }
                     for (const QString& property : arguments.mid(1))
                         consoleLine(QStringLiteral("Screen: %1.%2 = %3").arg(arguments[0], property, shown(target, property)));
                 });
    registry.addHolding(
        QStringLiteral("await"), {3, 4},
        QStringLiteral("<class> <property> <value> [seconds]  holds the script until the model on screen shows the value"),
        [this](int line, const QString&, const QStringList& arguments, std::function<void()> done) {
            awaitCommand(line, arguments, std::move(done));
        },
        [](const QString&, const QStringList& arguments) -> std::optional<QString> {
            bool ok = true;
            // "0", "-5", "1.5" and "abc" are all turned down here, so awaitCommand can convert the
            // same text without testing it again.
            if (arguments.size() == 4 && (arguments[3].toInt(&ok) <= 0 || !ok))
                return QStringLiteral("await's time is a whole number of seconds, not '%1'").arg(arguments[3]);
            return std::nullopt;
        });
    registry.addHolding(
        QStringLiteral("browser-sign-in"), {3, 4},
        QStringLiteral("<email> <password> sign-in|create [name]  the browser on the sign-in page the application opened"),
        [this](int line, const QString&, const QStringList& arguments, std::function<void()> done) {
            browserSignIn(line, arguments, std::move(done));
        },
        [](const QString&, const QStringList& arguments) -> std::optional<QString> {
            if (arguments[2] != QLatin1String("sign-in") && arguments[2] != QLatin1String("create"))
                return QStringLiteral("browser-sign-in's button is sign-in or create, not '%1'").arg(arguments[2]);
            return std::nullopt;
        });
    registry.add(QStringLiteral("dns-daemon-stand-in"), {0, 0},
                 QStringLiteral("the simulated DNS configuration answers the application as the root daemon does"),
                 [this](int line, const QString&, const QStringList&) {
                     // Asked for anew by each command that needs it, since there may be no
                     // application at the time; an unset function counts as none.
                     platform::Platform* platform = m_reach.platform ? m_reach.platform() : nullptr;
                     if (!platform) {
                         consoleLine(QStringLiteral("trial: line %1: no application to drive").arg(line));
                     } else if (platform->isDnsSimulated()) {
                         // The daemon switches on what the application saved and asked for; the simulated
                         // system settings would wait for a person to switch it on by hand.
                         platform->simulatedDnsConfigurationControl().setFollowsRequests(true);
                         consoleLine(QStringLiteral("Safe Internet: the simulated DNS configuration stands in for "
                                                    "the daemon (it switches on what the application saves)"));
                     } else {
                         consoleLine(QStringLiteral("Safe Internet: the daemon's DNS configuration is used"));
                     }
                 });
    registry.add(QStringLiteral("safe-internet-state"), {0, 0},
                 QStringLiteral("prints the DNS configuration the application installed"),
                 [this](int line, const QString&, const QStringList&) { safeInternetState(line); });
}

// Presses, prints the outcome, then lets settle report a step change. settle also runs after a
// failed press, as it is what calls done.
void TrialFirstRunCommands::pressCommand(int line, const QStringList& arguments, std::function<void()> done)
{
    QObject* target = resolve(arguments[0]);
    OnboardingFlow* flow = OnboardingFlow::live();
    // Read before the press, which may move the flow on at once; afterwards the old step would be
    // lost. It stays empty when there is no flow or the flow has finished, and settle then reports
    // no step.
    const QString before = flow && !flow->isFinished() ? flow->stepRawValue() : QString();
    if (!target) {
        consoleLine(QStringLiteral("trial: line %1: no %2 on screen").arg(line).arg(arguments[0]));
        // Queued, so the script goes on in a later turn of the event loop and not from inside this
        // handler.
        QMetaObject::invokeMethod(this, std::move(done), Qt::QueuedConnection);
        return;
    }
    const QString shownCall = QStringLiteral("%1.%2(%3)").arg(arguments[0], arguments[1], arguments.mid(2).join(QLatin1String(", ")));
    bool ok = false;
    const QString outcome = press(target, arguments[1], arguments.mid(2), &ok);
    if (!ok)
        consoleLine(QStringLiteral("trial: line %1: %2").arg(line).arg(outcome));
    else
        consoleLine(outcome.isEmpty() ? QStringLiteral("Screen: %1").arg(shownCall)
                                      : QStringLiteral("Screen: %1 %2").arg(shownCall, outcome));
    settle(before, std::move(done), firstRunSettleTurns);
}

// Picks the first row whose field contains the given text, then passes one of that row's values to
// pressCommand as the method's only argument.
void TrialFirstRunCommands::pressRow(int line, const QStringList& arguments, std::function<void()> done)
{
    QObject* target = resolve(arguments[0]);
    if (!target) {
        consoleLine(QStringLiteral("trial: line %1: no %2 on screen").arg(line).arg(arguments[0]));
        QMetaObject::invokeMethod(this, std::move(done), Qt::QueuedConnection);
        return;
    }
    const int index = target->metaObject()->indexOfProperty(arguments[1].toLatin1().constData());
    // A missing property gives an empty list and ends in the "no row" message below.
    const QVariantList rows = index < 0 ? QVariantList() : target->metaObject()->property(index).read(target).toList();
    const QString field = arguments[2].section(QLatin1Char('~'), 0, 0);
    // Takes everything after the first tilde, so "name~a~b" looks for "a~b" in the field "name".
    const QString text = arguments[2].section(QLatin1Char('~'), 1);
    for (const QVariant& row : rows) {
        const QVariantMap fields = row.toMap();
        // A partial match is enough and case does not matter: "work" also picks a row named
        // "Homework" if it comes first. Text with nothing after the tilde matches the first row.
        if (!fields.value(field).toString().contains(text, Qt::CaseInsensitive))
            continue;
        // The row's own value goes to the button, as the row's click hands it over.
        QStringList argumentsForRow{arguments[0], arguments[3], fields.value(arguments[4]).toString()};
        consoleLine(QStringLiteral("Screen: the row %1 of %2.%3").arg(fields.value(field).toString(), arguments[0], arguments[1]));
        pressCommand(line, argumentsForRow, std::move(done));
        return;
    }
    consoleLine(QStringLiteral("trial: line %1: %2.%3 has no row whose %4 holds %5")
                    .arg(line)
                    .arg(arguments[0], arguments[1], field, text));
    QMetaObject::invokeMethod(this, std::move(done), Qt::QueuedConnection);
}

void TrialFirstRunCommands::setCommand(int line, const QStringList& arguments, std::function<void()> done)
{
    OnboardingFlow* flow = OnboardingFlow::live();
    // Taken before the write for the same reason as in pressCommand: the setter itself may end the
    // step.
    const QString before = flow && !flow->isFinished() ? flow->stepRawValue() : QString();
    QObject* target = resolve(arguments[0]);
    if (!target) {
        consoleLine(QStringLiteral("trial: line %1: no %2 on screen").arg(line).arg(arguments[0]));
        QMetaObject::invokeMethod(this, std::move(done), Qt::QueuedConnection);
        return;
    }
    bool ok = false;
    // The remaining words are joined with single spaces, so a value such as "My new name" needs no
    // quoting.
    const QString outcome = set(target, arguments[1], arguments.mid(2).join(QLatin1Char(' ')), &ok);
    consoleLine(ok ? QStringLiteral("Screen: %1.%2 set").arg(arguments[0], arguments[1])
                   : QStringLiteral("trial: line %1: %2").arg(line).arg(outcome));
    // A field may end a step (an activation sheet's Continue is its "shown" field turned off).
    settle(before, std::move(done), firstRunSettleTurns);
}

// Waits at least one poll interval, then as long as the flow is advancing, and calls done in the
// end. When the turns run out it goes on anyway, so a stuck advance delays the script but does not
// stop it.
void TrialFirstRunCommands::settle(const QString& stepBefore, std::function<void()> done, int turnsLeft)
{
    // A completion runs the flow's advance on a later turn, and a view may finish as it is made: look
    // again until no advance is under way.
    QTimer::singleShot(firstRunPollMs, this, [this, stepBefore, done = std::move(done), turnsLeft]() mutable {
        // Looked up again at each turn, because the flow may have gone since the last one.
        OnboardingFlow* flow = OnboardingFlow::live();
        if (flow && flow->advancing() && turnsLeft > 0) {
            settle(stepBefore, std::move(done), turnsLeft - 1);
            return;
        }
        // Prints only when a step was known beforehand and the flow has finished or stands on
        // another step; a press that leads nowhere adds no line.
        if (flow && !stepBefore.isEmpty()) {
            if (flow->isFinished())
                consoleLine(QStringLiteral("Onboarding: the first run is complete"));
            else if (flow->stepRawValue() != stepBefore)
                consoleLine(QStringLiteral("Onboarding step: %1").arg(flow->stepRawValue()));
        }
        // Called directly, since this already runs in a timer's own turn.
        done();
    });
}

// Polls a property until its shown text equals the wanted one, the model is gone, or the time is
// up. The script goes on in all three cases; only the printed line tells them apart.
void TrialFirstRunCommands::awaitCommand(int line, const QStringList& arguments, std::function<void()> done)
{
    const QString className = arguments[0];
    const QString property = arguments[1];
    const QString wanted = arguments[2];
    const int seconds = arguments.size() == 4 ? arguments[3].toInt() : firstRunAwaitDefaultSeconds;
    // Counts looks, not time: 1 second gives 1000 / 50 = 20 looks, the last about 950 ms after the
    // first. It sits behind a shared pointer because the closure below is not mutable and could
    // not count down a plain captured int.
    auto turns = std::make_shared<int>(seconds * 1000 / firstRunPollMs);
    auto look = std::make_shared<std::function<void()>>();
    // The model may not be on screen yet (its step comes later): it is looked for anew at each turn.
    *look = [this, line, className, property, wanted, seconds, turns, look, done] {
        QObject* target = resolve(className);
        const QString now = target ? shown(target, property) : QString();
        // "gone": until the model has left the screen (its view ended, or the first run did).
        if (!target && wanted == QLatin1String("gone")) {
            consoleLine(QStringLiteral("Screen: no %1 on screen any more").arg(className));
            *look = nullptr;
            done();
            return;
        }
        // The target test matters for an empty wanted value: a missing model leaves the shown text
        // empty too, and would otherwise count as a match.
        if (target && now == wanted) {
            consoleLine(QStringLiteral("Screen: %1.%2 = %3").arg(className, property, now));
            *look = nullptr;
            done();
            return;
        }
        if (--*turns <= 0) {
            consoleLine(target ? QStringLiteral("trial: line %1: %2.%3 still shows %4 after %5 s")
                                     .arg(line)
                                     .arg(className, property, now)
                                     .arg(seconds)
                               : QStringLiteral("trial: line %1: no %2 on screen after %3 s").arg(line).arg(className).arg(seconds));
            *look = nullptr;
            done();
            return;
        }
        QTimer::singleShot(firstRunPollMs, this, [look] {
            if (*look)
                (*look)();
        });
    };
    // Even the first look waits for the event loop, so done is not called before this method has
    // returned.
    QTimer::singleShot(0, this, [look] { (*look)(); });
}

// Plays the browser's part in two requests: fetch the page the application opened, then post its
// form with the given account. The redirect that answers the post is handed to the application. A
// problem at any stage goes through fail, which prints it and lets the script continue.
void TrialFirstRunCommands::browserSignIn(int line, const QStringList& arguments, std::function<void()> done)
{
    platform::Platform* platform = m_reach.platform ? m_reach.platform() : nullptr;
    // Only the recording opener remembers what was opened. With any other the list stays empty,
    // and the command ends with the "opened no page" message.
    auto* opener = platform ? dynamic_cast<platform::RecordingUrlOpener*>(&platform->urlOpener()) : nullptr;
    const QList<QUrl> opened = opener ? opener->opened() : QList<QUrl>();
    // Takes a copy of done, as do the reply handlers, because which of them will end the command
    // is not known in advance.
    const auto fail = [this, line, done](const QString& problem) {
        consoleLine(QStringLiteral("trial: line %1: %2").arg(line).arg(problem));
        QMetaObject::invokeMethod(this, done, Qt::QueuedConnection);
    };
    // The most recent address is the one used. The prefix test covers both http and https and
    // turns down addresses meant for other programs.
    if (opened.isEmpty() || !opened.last().scheme().startsWith(QLatin1String("http")))
        return fail(QStringLiteral("the application opened no page in the browser"));
    QUrl page = opened.last();
    // A "?" inside the query (the return address's own query) goes encoded, as a browser may send it.
    page.setQuery(page.query(QUrl::FullyEncoded).replace(u'?', QStringLiteral("%3F")), QUrl::StrictMode);
    // Made on first use and then kept: its cookie jar carries cookies set by the page over to the
    // post, as a browser would.
    if (!m_browser)
        m_browser = new QNetworkAccessManager(this);
    QNetworkRequest request(page);
    // Redirects are left unfollowed, so one in answer to this request has a status other than 200
    // and ends as a page without a form.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // A page that never answers is aborted after 15 seconds. The reply still emits finished, with
    // status 0, so the command fails and the script moves on.
    request.setTransferTimeout(firstRunPageTimeoutMs);
    QNetworkReply* reply = m_browser->get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply, page, arguments, fail, done, line] {
        // Deferred, because the reply is still emitting the signal that runs this handler.
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QString body = QString::fromUtf8(reply->readAll());
        consoleLine(QStringLiteral("Browser: GET %1 answered %2").arg(page.path()).arg(status));
        const std::optional<FirstRunForm> form = status == 200 ? firstRunFormOf(body) : std::nullopt;
        if (!form)
            return fail(QStringLiteral("the sign-in page has no form to post: %1").arg(firstRunPageText(body)));
        // Resolves a relative action against the page: "/login" keeps the page's scheme and host.
        // A form without an action posts back to the page's own address.
        const QUrl target = page.resolved(QUrl(form->action));
        // The fields as the page names them, in the form's own encoding.
        QList<std::pair<QString, QString>> fields = form->hidden;
        fields.append({QStringLiteral("email"), arguments[0]});
        fields.append({QStringLiteral("password"), arguments[1]});
        // value(3) gives an empty string when the optional name was left out, where an index would
        // run past the end.
        fields.append({QStringLiteral("name"), arguments.value(3)});
        // Stands for the button pressed: its value is the "sign-in" or "create" that the command's
        // check lets through.
        fields.append({QStringLiteral("action"), arguments[2]});
        QByteArray posted;
        for (const auto& [name, value] : fields) {
            if (!posted.isEmpty())
                posted += '&';
            // Encoding both halves keeps reserved characters inside their field: "a&b c" goes out
            // as "a%26b%20c" and not as two fields.
            posted += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
        }
        QNetworkRequest post(target);
        post.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
        // Essential here: the redirect target has to be read from the Location header and given to
        // the application, not loaded by this network client.
        post.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        post.setTransferTimeout(firstRunPageTimeoutMs);
        QNetworkReply* answer = m_browser->post(post, posted);
        connect(answer, &QNetworkReply::finished, this, [this, answer, target, arguments, fail, done, line] {
            answer->deleteLater();
            const int status = answer->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            const QUrl location = QUrl::fromEncoded(answer->rawHeader("Location"), QUrl::StrictMode);
            const QString body = QString::fromUtf8(answer->readAll());
            consoleLine(QStringLiteral("Browser: POST %1 (%2 as %3) answered %4")
                            .arg(target.path(), arguments[2], arguments[0])
                            .arg(status));
            // Any 3xx status with an absolute address counts as success. A 200 that shows the form
            // again, or a redirect to a relative path, is a failure, and the page's text is
            // printed to tell why.
            if (status / 100 != 3 || !location.isValid() || location.isRelative())
                return fail(QStringLiteral("the page did not send the browser back: %1").arg(firstRunPageText(body)));
            // The address carries the session's token: only its scheme and path are shown.
            consoleLine(QStringLiteral("Browser: redirected to %1://%2%3; the desktop hands it to the application")
                            .arg(location.scheme(), location.host(), location.path()));
            // An unset handler counts as a refusal, so the command reports that the address was
            // not taken.
            const bool taken = m_reach.handleUrl && m_reach.handleUrl(location);
            if (!taken)
                return fail(QStringLiteral("the application did not take the address"));
            QMetaObject::invokeMethod(this, done, Qt::QueuedConnection);
        });
    });
}

// Prints whether DNS protection is on, which server is configured, and whether the configuration
// is simulated. On and off is reported separately from the settings, because a configuration can
// be installed without being enabled.
void TrialFirstRunCommands::safeInternetState(int line)
{
    platform::Platform* platform = m_reach.platform ? m_reach.platform() : nullptr;
    if (!platform) {
        consoleLine(QStringLiteral("trial: line %1: no application to drive").arg(line));
        return;
    }
    const platform::DnsSettingsManager& manager = platform->dnsSettingsManager();
    const std::optional<platform::DnsSettings> settings = manager.dnsSettings();
    QString where = QStringLiteral("none installed");
    if (settings) {
        // Only the host is printed, not the full address; a configuration without a server address
        // says so instead.
        if (const auto* doh = std::get_if<platform::DnsOverHttpsSettings>(&*settings))
            where = QStringLiteral("DNS over HTTPS at %1").arg(doh->serverURL ? doh->serverURL->host() : QStringLiteral("(no address)"));
        else if (const auto* dot = std::get_if<platform::DnsOverTlsSettings>(&*settings))
            where = QStringLiteral("DNS over TLS at %1").arg(dot->serverName.value_or(QStringLiteral("(no name)")));
    }
    consoleLine(QStringLiteral("Safe Internet: %1, %2 (%3 configuration)")
                    .arg(manager.isEnabled() ? QStringLiteral("on") : QStringLiteral("off"), where,
                         platform->isDnsSimulated() ? QStringLiteral("the simulated") : QStringLiteral("the daemon's")));
}
