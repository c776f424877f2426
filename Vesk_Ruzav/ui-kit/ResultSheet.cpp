/*
 * Holds at most one result to show, together with an optional action for when it is acknowledged.
 * Presenting replaces both, okay clears them and then runs the action, and dismiss clears them
 * without running it.
 */
#include "ui-kit/ResultSheet.h"

QString ResultSheetModel::shownSymbol() const
{
    if (symbol)
        return *symbol;
    return style == ResultSheetStyle::failure ? QStringLiteral("xmark.circle.fill")
                                              : QStringLiteral("checkmark.circle.fill");
}

ResultSheetPresentation::ResultSheetPresentation(QObject* parent)
    : QObject(parent)
{
}

void ResultSheetPresentation::present(const ResultSheetModel& model, std::function<void()> followUp)
{
    m_model = model;
    m_followUp = std::move(followUp);
    emit modelChanged();
}

QString ResultSheetPresentation::modelId() const
{
    return m_model ? m_model->id.toString(QUuid::WithoutBraces).toUpper() : QString();
}

void ResultSheetPresentation::okay()
{
    if (!m_model)
        return;
    // The action is moved out and the state cleared before anything is called, so a follow-up that
    // presents another result does not have it wiped afterwards.
    std::function<void()> followUp = std::move(m_followUp);
    m_followUp = nullptr;
    m_model.reset();
    emit modelChanged();
    if (followUp)
        followUp();
}

void ResultSheetPresentation::dismiss()
{
    if (!m_model)
        return;
    m_followUp = nullptr;
    m_model.reset();
    emit modelChanged();
}
