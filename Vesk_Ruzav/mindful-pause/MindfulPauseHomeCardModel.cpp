/*
 * Keeps a snapshot of the item count and today's result, and derives the displayed words,
 * percentage and tint from it on demand. After construction only reload changes the snapshot, and
 * its one signal covers all the derived properties together.
 */
#include "mindful-pause/MindfulPauseHomeCardModel.h"

#include "ui-kit/DisplayFormat.h"

#include <QGuiApplication>

MindfulPauseHomeCardModel::MindfulPauseHomeCardModel(Source source, int appCount, MindfulPauseRate::Today today,
                                                     bool isInjected, QObject* parent)
    : QObject(parent)
    , m_source(std::move(source))
    , m_appCount(appCount)
    , m_today(today)
    , m_isInjected(isInjected)
{
    // Coming back to the application after a pause shows fresh figures.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // Passing this as the context object ends the connection with the model, so the lambda
        // never runs on a destroyed one.
        connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                reload();
        });
    }
}

QString MindfulPauseHomeCardModel::statusWord() const
{
    // The order decides: without items the word is "New" even if today has triggers, and only then
    // does a day without triggers read as calm.
    if (m_appCount == 0)
        return QStringLiteral("New");
    if (m_today.triggered <= 0)
        return QStringLiteral("calm");
    return isAmber() ? QStringLiteral("building") : QStringLiteral("steady");
}

QString MindfulPauseHomeCardModel::percentText() const
{
    if (m_today.triggered <= 0)
        return DisplayFormat::percent(0);
    // Whole numbers, so that 29 of 100 reads 29% (the same in floating point gives 28.999...).
    return DisplayFormat::percent(qint64(m_today.letGo) * 100 / m_today.triggered);
}

QString MindfulPauseHomeCardModel::figureText() const
{
    return QStringLiteral("%1 of %2").arg(m_today.letGo).arg(m_today.triggered);
}

// Exactly 70% is not amber: 7 of 10 compares 70 with 70, while 2 of 3 compares 20 with 21 and is
// amber.
bool MindfulPauseHomeCardModel::isAmber() const
{
    // letGo / triggered < 0.7, in whole numbers.
    return m_appCount > 0 && m_today.triggered > 0 && qint64(m_today.letGo) * 10 < qint64(m_today.triggered) * 7;
}

QString MindfulPauseHomeCardModel::tintName() const
{
    return isAmber() ? QStringLiteral("mindfulPauseAmber") : QStringLiteral("mindfulPauseGreen");
}

double MindfulPauseHomeCardModel::rate() const
{
    return hasRate() ? double(m_today.letGo) / double(m_today.triggered) : 0;
}

void MindfulPauseHomeCardModel::reload()
{
    if (m_isInjected)
        return;
    // A source without a callback counts as zero figures rather than being called, which would
    // throw.
    const int appCount = m_source.appCount ? m_source.appCount() : 0;
    const MindfulPauseRate::Today today = m_source.today ? m_source.today() : MindfulPauseRate::Today{};
    if (appCount == m_appCount && today == m_today)
        return;
    m_appCount = appCount;
    m_today = today;
    emit figuresChanged();
}
