#include "lock/EmergencyPassSheetModel.h"

#include "platform/Clock.h"

HoldToConfirm::HoldToConfirm(platform::Clock* clock, double durationSeconds, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_duration(durationSeconds)
{
}

HoldToConfirm::~HoldToConfirm() = default;

void HoldToConfirm::press()
{
    if (m_timer || !m_clock)
        return;
    m_timer = m_clock->repeating(tickInterval, [this] { tick(); });
    emit progressChanged();
}

void HoldToConfirm::release()
{
    if (!m_timer && m_progress == 0)
        return;
    m_timer.reset();
    m_progress = 0;
    emit progressChanged();
}

void HoldToConfirm::tick()
{
    // Counted in whole ticks so that the hold completes on the tick its duration asks for.
    m_progress += std::chrono::duration<double>(tickInterval).count() / m_duration;
    if (m_progress < 1 - 1e-9) {
        emit progressChanged();
        return;
    }
    m_timer.reset();
    m_progress = 0;
    emit progressChanged();
    emit completed();
}

EmergencyPassSheetModel::EmergencyPassSheetModel(QObject* parent)
    : QObject(parent)
{
}

EmergencyPassSheetModel::~EmergencyPassSheetModel() = default;

void EmergencyPassSheetModel::setManager(EmergencyPassManager* manager)
{
    if (m_manager == manager)
        return;
    m_manager = manager;
    m_hold = std::make_unique<HoldToConfirm>(manager ? &manager->clock() : nullptr, holdSeconds);
    connect(m_hold.get(), &HoldToConfirm::completed, this, [this] {
        // A refused claim (the decision changed meanwhile) shows nothing: the card follows the decision.
        if (m_manager)
            m_manager->claim();
    });
    emit managerChanged();
}

QString EmergencyPassSheetModel::filteredCode(const QString& text)
{
    QString digits;
    for (int i = 0; i < text.size() && digits.size() < codeLength; ++i) {
        const QChar c = text.at(i);
        if (c.isNumber())
            digits += c;
    }
    return digits;
}

void EmergencyPassSheetModel::setCode(const QString& code)
{
    if (code == m_code)
        return;
    const QString filtered = filteredCode(code);
    setErrorText({});
    if (filtered == m_code) {
        // The field may hold the unfiltered text: tell it to show the kept code again.
        if (filtered != code)
            emit codeChanged();
        return;
    }
    m_code = filtered;
    emit codeChanged();
}

void EmergencyPassSheetModel::setShowCodeEntry(bool show)
{
    if (m_showCodeEntry == show)
        return;
    m_showCodeEntry = show;
    emit showCodeEntryChanged();
}

void EmergencyPassSheetModel::setErrorText(const QString& text)
{
    if (m_errorText == text)
        return;
    m_errorText = text;
    emit errorTextChanged();
}

QString EmergencyPassSheetModel::messageFor(EmergencyPassManager::RedeemResult result)
{
    using R = EmergencyPassManager::RedeemResult;
    switch (result) {
    case R::Success:
        return {};
    case R::AlreadyUsedToday:
        return QStringLiteral("This code was already used today");
    case R::PassRunning:
        return QStringLiteral("A pass is already running");
    case R::Expired:
        return QStringLiteral("This code has expired");
    case R::Invalid:
    case R::PassUnavailable:
        return QStringLiteral("Invalid code");
    case R::LockedOut:
        return QStringLiteral("Too many attempts. Try again later.");
    }
    Q_UNREACHABLE();
}

void EmergencyPassSheetModel::submit()
{
    if (!m_manager || !canSubmit())
        return;
    const EmergencyPassManager::RedeemResult result = m_manager->redeemSupportCode(m_code);
    if (result != EmergencyPassManager::RedeemResult::Success) {
        setErrorText(messageFor(result));
        return;
    }
    m_code.clear();
    emit codeChanged();
    setErrorText({});
    setShowCodeEntry(false);
}
