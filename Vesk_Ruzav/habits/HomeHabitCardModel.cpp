#include "habits/HomeHabitCardModel.h"

#include "habits/HabitEnvironment.h"
#include "habits/HabitStore.h"

#include <QVariantMap>

#include <algorithm>

HomeHabitCardModel::Band HomeHabitCardModel::band(int completed, int total)
{
    Band band;
    band.showsArrow = completed <= 0;
    if (total < 1) {
        band.message = QStringLiteral("Ready to start your day?");
        band.callToAction = QStringLiteral("Tap to begin");
        return band;
    }
    const double ratio = double(completed) / double(total);
    band.progress = std::clamp(ratio, 0.0, 1.0);
    band.isGreen = ratio >= 0.5;
    if (ratio >= 1.0) {
        band.message = QStringLiteral("MashaAllah! All done!");
        band.callToAction = QStringLiteral("Perfect day! ⭐");
    } else if (ratio >= 0.76) {
        band.message = QStringLiteral("Almost there!");
        band.callToAction = QStringLiteral("Just a little more! 🏆");
    } else if (ratio >= 0.51) {
        band.message = QStringLiteral("You're doing great today!");
        band.callToAction = QStringLiteral("Keep it up! 🔥");
    } else if (ratio >= 0.26) {
        band.message = QStringLiteral("Making progress!");
        band.callToAction = QStringLiteral("You're building momentum! 🌟");
    } else if (ratio > 0) {
        band.message = QStringLiteral("Good start!");
        band.callToAction = QStringLiteral("Keep going! 💪");
    } else {
        band.message = QStringLiteral("Ready to start your day?");
        band.callToAction = QStringLiteral("Tap to begin");
    }
    return band;
}

HomeHabitCardModel::HomeHabitCardModel(QObject* parent)
    : HomeHabitCardModel(HabitEnvironment::shared(), parent)
{
}

HomeHabitCardModel::HomeHabitCardModel(HabitEnvironment* environment, QObject* parent)
    : QObject(parent)
    , m_environment(environment)
{
    refresh();
}

void HomeHabitCardModel::refresh()
{
    const auto [completed, total] = m_environment ? todayHabitProgress(m_environment->store, m_environment->today())
                                                  : std::pair<int, int>(0, 0);
    if (completed == m_completed && total == m_total)
        return;
    m_completed = completed;
    m_total = total;
    emit countsChanged();
}

QVariantMap HomeHabitCardModel::bandOf(int completed, int total) const
{
    const Band b = band(completed, total);
    return {{QStringLiteral("message"), b.message},
            {QStringLiteral("callToAction"), b.callToAction},
            {QStringLiteral("showsArrow"), b.showsArrow},
            {QStringLiteral("isGreen"), b.isGreen},
            {QStringLiteral("progress"), b.progress}};
}
