/*
 * Takes the typed name through trimming and an emptiness check to one store transaction that saves
 * a new custom habit. Success is announced only after the transaction went through: the error is
 * cleared, the event recorded and then created emitted. The environment may be null; the name can
 * still be edited then, but create fails as it does for a refused write.
 */
#include "habits/CustomHabitSheetModel.h"

#include "habits/HabitCatalogue.h"
#include "habits/HabitEnvironment.h"
#include "habits/HabitModels.h"
#include "habits/HabitStore.h"

#include <QRandomGenerator>
#include <QUuid>

namespace {

bool isLineBreak(QChar c)
{
    switch (c.unicode()) {
    case 0x000A: case 0x000B: case 0x000C: case 0x000D: case 0x0085: case 0x2028: case 0x2029:
        return true;
    default:
        return false;
    }
}

bool isTrimmed(QChar c)
{
    // isSpace also accepts line breaks, so they have to be excluded explicitly.
    return c.isSpace() && !isLineBreak(c);
}

} // namespace

CustomHabitSheetModel::CustomHabitSheetModel(QObject* parent)
    : CustomHabitSheetModel(HabitEnvironment::shared(), parent)
{
}

CustomHabitSheetModel::CustomHabitSheetModel(HabitEnvironment* environment, QObject* parent)
    : QObject(parent)
    , m_environment(environment)
    , m_randomIndex([](int count) { return int(QRandomGenerator::system()->bounded(count)); })
{
}

// For a space, a tab, "Run" and a space, first stops at 2 and last at 5, leaving the three
// letters. In a name of blanks only, first meets last and the result is empty, which create
// refuses.
QString CustomHabitSheetModel::trimmedName(const QString& name)
{
    qsizetype first = 0;
    qsizetype last = name.size();
    while (first < last && isTrimmed(name.at(first)))
        ++first;
    while (last > first && isTrimmed(name.at(last - 1)))
        --last;
    return name.mid(first, last - first);
}

void CustomHabitSheetModel::setHabitName(const QString& name)
{
    if (m_habitName == name)
        return;
    m_habitName = name;
    emit habitNameChanged();
}

bool CustomHabitSheetModel::create()
{
    const QString name = trimmedName(m_habitName);
    if (name.isEmpty())
        return false;
    HabitStore* store = m_environment ? m_environment->store : nullptr;
    const QList<std::pair<QString, QColor>> colors = customHabitColorTable();
    // The index is drawn only when the table has colours, as no index lies below zero.
    const CustomHabit habit{QString::fromLatin1(HabitIds::customPrefix)
                                + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(),
                            name,
                            colors.isEmpty() ? QString() : colors.at(m_randomIndex(int(colors.size()))).first,
                            m_environment ? m_environment->now() : QDateTime()};
    // A null store fails here like a refused write. A true result implies a non-null environment,
    // so the capture below needs no check.
    const bool saved = store && store->transaction([&] { return store->saveCustomHabit(habit); });
    if (!saved) {
        setErrorMessage(qtTrId("Couldn't save your habit. Try again."));
        return false;
    }
    setErrorMessage({});
    // The name the user typed stays on this computer: the event carries the id alone.
    m_environment->capture(QStringLiteral("custom_habit_created"), {{QStringLiteral("habitId"), habit.habitId}});
    emit created(habit.habitId);
    return true;
}

void CustomHabitSheetModel::setErrorMessage(const QString& message)
{
    if (m_errorMessage == message)
        return;
    m_errorMessage = message;
    emit errorMessageChanged();
}
