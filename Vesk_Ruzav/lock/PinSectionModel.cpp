/*
 * Joins a setup flow and a removal gate over one PIN store and picks between them in open, by
 * whether a PIN is set. The removal state is read from the gate and its signal passed on, so
 * m_showSetup is the only visibility flag kept here. The flow's closed signal clears that flag,
 * whether a PIN was stored or the user gave up.
 */
#include "lock/PinSectionModel.h"

#include "lock/PinCodeManager.h"
#include "lock/PinGate.h"
#include "lock/PinSetupFlow.h"

PinSectionModel::PinSectionModel(PinCodeManager& pins, platform::Clock& clock, QObject* parent)
    : QObject(parent)
    , m_pins(pins)
    , m_flow(new PinSetupFlow(pins, clock, this))
    , m_removal(new PinGate(&pins, this))
{
    connect(&pins, &PinCodeManager::isPinSetChanged, this, &PinSectionModel::isPinSetChanged);
    connect(m_removal, &PinGate::isAskingChanged, this, &PinSectionModel::showRemoveChanged);
    connect(m_flow, &PinSetupFlow::closed, this, [this] { setShowSetup(false); });
}

PinSectionModel::~PinSectionModel() = default;

bool PinSectionModel::isPinSet() const
{
    return m_pins.isPinSet();
}

bool PinSectionModel::showRemove() const
{
    return m_removal->isAsking();
}

void PinSectionModel::setShowSetup(bool show)
{
    // Opening is `open`'s: it decides between setup and removal.
    if (show || !m_showSetup)
        return;
    m_showSetup = false;
    emit showSetupChanged();
}

void PinSectionModel::setChangeRight(std::function<bool()> mayChange)
{
    // Copied before the move, since both this object and the flow keep the right; the other order
    // would store a moved-from function here.
    m_mayChange = mayChange;
    m_flow->setChangeRight(std::move(mayChange));
}

void PinSectionModel::open()
{
    const auto mayChange = [this] { return !m_mayChange || m_mayChange(); };
    if (!mayChange())
        return;
    if (m_pins.isPinSet()) {
        // The right may have ended while the pad asked.
        m_removal->run([this, mayChange] {
            if (mayChange())
                m_pins.removePin();
        });
        return;
    }
    if (m_showSetup)
        return;
    // confirmMatched closes the flow without emptying its first PIN, so without this reset the
    // flow would open again at the confirm step.
    m_flow->reset();
    m_showSetup = true;
    emit showSetupChanged();
}
