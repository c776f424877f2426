#include "watchers/TelegramSearchGuard.h"

#include "platform/SyntheticEvents.h"
#include "watchers/AXAttributeName.h"
#include "watchers/AXHelpers.h"

namespace {

TelegramSearchRuzav* sharedTelegramSearchGuard = nullptr;

// The element and this many of its nearest ancestors are looked at for a web page.
constexpr int webAreaSearchLength = 12;

bool hasArea(const QRectF& elementFrame, const QRectF& windowFrame)
{
    return windowFrame.width() > 0 && windowFrame.height() > 0 && elementFrame.width() > 0;
}

} // namespace

TelegramSearchRuzav::TelegramSearchRuzav(const AppGuardServices& services)
    : m_loop(services,
             AppGuardLoop::Config{QString::fromLatin1(guard), {QString::fromLatin1(bundleID)}, checkInterval,
                                  actionSpacing},
             [this](const platform::RunningApplication& application) { check(application); })
{
}

TelegramSearchRuzav::~TelegramSearchRuzav()
{
    if (sharedTelegramSearchGuard == this)
        sharedTelegramSearchGuard = nullptr;
}

TelegramSearchRuzav* TelegramSearchRuzav::shared() { return sharedTelegramSearchGuard; }

void TelegramSearchRuzav::setShared(TelegramSearchRuzav* instance) { sharedTelegramSearchGuard = instance; }

void TelegramSearchRuzav::start() { m_loop.start(); }

void TelegramSearchRuzav::check(const platform::RunningApplication& application)
{
    const AppGuardServices& services = m_loop.services();
    const platform::AXElement app = services.accessibility.applicationElement(application.processIdentifier);
    const auto focused = axElementAttribute(app, attribute(platform::ax_attribute::focusedUIElement));
    if (!focused || axStringAttribute(*focused, attribute(platform::ax_attribute::role)) != QLatin1String("AXTextArea"))
        return;
    const auto window = axElementAttribute(app, attribute(platform::ax_attribute::focusedWindow));
    if (!window)
        return;
    const auto fieldFrame = axFrame(*focused);
    const auto windowFrame = axFrame(*window);
    if (!fieldFrame || !windowFrame || !inTelegramSearchArea(*fieldFrame, *windowFrame))
        return;
    if (!m_loop.claimAction())
        return;
    // Escape leaves the search. The shield follows either way, also when the key could not be sent.
    services.syntheticEvents.postKey(application.processIdentifier, platform::keys::escape);
    m_loop.showShieldAfterSettling(QString::fromLatin1(shieldSubject), BlockReason::telegramSearch, *windowFrame);
}

bool inTelegramSearchArea(const QRectF& elementFrame, const QRectF& windowFrame)
{
    if (!hasArea(elementFrame, windowFrame))
        return false;
    return (elementFrame.top() - windowFrame.top()) / windowFrame.height() < 0.5
        && elementFrame.width() / windowFrame.width() < 0.5;
}

bool isInWebArea(const platform::AXElement& element)
{
    platform::AXElement current = element;
    for (int looked = 1;; ++looked) {
        if (axStringAttribute(current, attribute(platform::ax_attribute::role)) == QLatin1String("AXWebArea"))
            return true;
        if (looked == webAreaSearchLength)
            return false;
        const auto parent = axElementAttribute(current, attribute(platform::ax_attribute::parent));
        if (!parent)
            return false;
        current = *parent;
    }
}

bool inTelegramWebSearchArea(const QRectF& elementFrame, const QRectF& windowFrame)
{
    if (!hasArea(elementFrame, windowFrame))
        return false;
    return (elementFrame.left() - windowFrame.left()) / windowFrame.width() < 0.33
        && (elementFrame.top() - windowFrame.top()) / windowFrame.height() < 0.25;
}
