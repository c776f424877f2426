#include "watchers/WhatsAppUpdatesGuard.h"

#include "platform/SyntheticEvents.h"
#include "watchers/AXAttributeName.h"
#include "watchers/AXHelpers.h"

#include <QPointF>
#include <QSizeF>

namespace {

WhatsAppUpdatesRuzav* sharedWhatsAppUpdatesGuard = nullptr;

// Tab buttons are looked for down to this depth, not at it.
constexpr int toggleSearchDepthLimit = 30;

QList<platform::AXElement> children(const platform::AXElement& element)
{
    return axElementsAttribute(element, attribute(platform::ax_attribute::children)).value_or(QList<platform::AXElement>());
}

// A frame with a positive width and height; clicks aim at its centre.
std::optional<QRectF> solidFrame(const platform::AXElement& element)
{
    const auto position = axGeometryAttribute<QPointF>(element, attribute(platform::ax_attribute::position));
    const auto size = axGeometryAttribute<QSizeF>(element, attribute(platform::ax_attribute::size));
    if (!position || !size || !(size->width() > 0) || !(size->height() > 0))
        return std::nullopt;
    return QRectF(*position, *size);
}

bool showsUpdatesScreen(const platform::AXElement& element, int depth)
{
    const auto identifier = axStringAttribute(element, attribute(platform::ax_attribute::identifier));
    if (identifier && WhatsAppUpdatesRuzav::updatesScreenIdentifiers().contains(*identifier))
        return true;
    if (depth >= WhatsAppUpdatesRuzav::searchDepth)
        return false;
    for (const platform::AXElement& child : children(element)) {
        if (showsUpdatesScreen(child, depth + 1))
            return true;
    }
    return false;
}

std::optional<platform::AXElement> findByIdentifier(const platform::AXElement& element, const QString& identifier,
                                                    int depth)
{
    if (axStringAttribute(element, attribute(platform::ax_attribute::identifier)) == identifier)
        return element;
    if (depth >= WhatsAppUpdatesRuzav::searchDepth)
        return std::nullopt;
    for (const platform::AXElement& child : children(element)) {
        if (auto found = findByIdentifier(child, identifier, depth + 1))
            return found;
    }
    return std::nullopt;
}

bool isSelectedToggle(const platform::AXElement& element)
{
    if (axStringAttribute(element, attribute(platform::ax_attribute::subrole)) != QLatin1String("AXToggleButton"))
        return false;
    const platform::AXAttributeResult value =
        element.accessibility()->copyAttributeValue(element, attribute(platform::ax_attribute::value));
    const double* number = std::get_if<double>(&value.value);
    return value.ok() && number && *number == 1.0;
}

std::optional<QString> selectedToggle(const platform::AXElement& element, int depth)
{
    if (depth >= toggleSearchDepthLimit)
        return std::nullopt;
    if (isSelectedToggle(element)) {
        const auto description = axStringAttribute(element, attribute(platform::ax_attribute::description));
        if (description && !description->isEmpty())
            return description;
    }
    for (const platform::AXElement& child : children(element)) {
        if (auto found = selectedToggle(child, depth + 1))
            return found;
    }
    return std::nullopt;
}

} // namespace

const QStringList& WhatsAppUpdatesRuzav::updatesScreenIdentifiers()
{
    static const QStringList identifiers{QStringLiteral("Newsletter_StatusOptions"),
                                         QStringLiteral("updates_tab_channels_header_explore_button")};
    return identifiers;
}

WhatsAppUpdatesRuzav::WhatsAppUpdatesRuzav(const AppGuardServices& services)
    : m_loop(services,
             AppGuardLoop::Config{QString::fromLatin1(guard), {QString::fromLatin1(bundleID)}, checkInterval,
                                  actionSpacing},
             [this](const platform::RunningApplication& application) { check(application); })
{
}

WhatsAppUpdatesRuzav::~WhatsAppUpdatesRuzav()
{
    if (sharedWhatsAppUpdatesGuard == this)
        sharedWhatsAppUpdatesGuard = nullptr;
}

WhatsAppUpdatesRuzav* WhatsAppUpdatesRuzav::shared() { return sharedWhatsAppUpdatesGuard; }

void WhatsAppUpdatesRuzav::setShared(WhatsAppUpdatesRuzav* instance) { sharedWhatsAppUpdatesGuard = instance; }

void WhatsAppUpdatesRuzav::start() { m_loop.start(); }

void WhatsAppUpdatesRuzav::check(const platform::RunningApplication& application)
{
    const platform::AXElement app = m_loop.services().accessibility.applicationElement(application.processIdentifier);
    const auto window = axElementAttribute(app, attribute(platform::ax_attribute::focusedWindow));
    if (!window || !showsUpdatesScreen(*window, 0))
        return;
    if (!m_loop.claimAction())
        return;
    leaveUpdates(*window, application.processIdentifier);
}

void WhatsAppUpdatesRuzav::leaveUpdates(const platform::AXElement& window, qint64 processIdentifier)
{
    const AppGuardServices& services = m_loop.services();
    const QString subject = QString::fromLatin1(shieldSubject);
    const auto chats = findElementByIdentifier(window, QString::fromLatin1(chatsButtonIdentifier));
    const auto chatsFrame = chats ? solidFrame(*chats) : std::nullopt;
    if (chatsFrame) {
        // The click goes to the system-wide stream; the pointer is put back where the user left it.
        services.syntheticEvents.postMouseClick(chatsFrame->center());
        m_loop.showShieldAfterSettling(subject, BlockReason::whatsappStatus, solidFrame(window));
        return;
    }
    // Without the button, closing the window leaves the screen. The shield shows even when the key
    // could not be sent.
    services.syntheticEvents.postKey(processIdentifier, platform::keys::w, platform::commandFlag);
    m_loop.showShield(subject, BlockReason::whatsappStatus, solidFrame(window));
}

std::optional<platform::AXElement> findElementByIdentifier(const platform::AXElement& element,
                                                           const QString& identifier)
{
    return findByIdentifier(element, identifier, 0);
}

std::optional<QString> selectedToggleDescription(const platform::AXElement& element)
{
    return selectedToggle(element, 0);
}

const QSet<QString>& whatsAppStatusTabLabels()
{
    // One entry per language; "Status" stands for several of them.
    static const QSet<QString> labels{
        QStringLiteral("Status"),   QStringLiteral("Channels"), QStringLiteral("Updates"),
        QStringLiteral("স্ট্যাটাস"),   QStringLiteral("চ্যানেল"),    QStringLiteral("الحالة"),
        QStringLiteral("القنوات"),   QStringLiteral("स्टेटस"),     QStringLiteral("चैनल"),
        QStringLiteral("اسٹیٹس"),    QStringLiteral("چینلز"),     QStringLiteral("Durum"),
        QStringLiteral("Kanallar"), QStringLiteral("Estados"),  QStringLiteral("Canales"),
        QStringLiteral("Statut"),   QStringLiteral("Chaînes"),  QStringLiteral("Status"),
        QStringLiteral("Canais"),   QStringLiteral("Статус"),   QStringLiteral("Каналы"),
        QStringLiteral("Kanäle"),   QStringLiteral("Saluran"),
    };
    return labels;
}
