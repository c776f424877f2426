#pragma once

#include "platform/Accessibility.h"
#include "watchers/AppGuardLoop.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

// Keeps the user off the WhatsApp desktop application's Updates screen (status and channels) while the
// guard "whatsapp_status" is in force: twice a second it looks for the elements only that screen has
// and, when it finds one, leaves the screen (a click on the Chats button or, without one, Command-W) and
// covers the window with the shield. It acts at most once every two seconds. GUI thread only.
class WhatsAppUpdatesRuzav {
public:
    static constexpr const char* guard = "whatsapp_status";
    static constexpr const char* bundleID = "net.whatsapp.WhatsApp";
    static constexpr const char* chatsButtonIdentifier = "SidebarButton_Chats";
    static constexpr const char* shieldSubject = "WhatsApp Updates";
    static constexpr std::chrono::milliseconds checkInterval{500};
    static constexpr std::chrono::seconds actionSpacing{2};
    // How deep below the window the Updates screen's elements and the Chats button are looked for.
    static constexpr int searchDepth = 23;

    // The accessibility identifiers that only the Updates screen has.
    static const QStringList& updatesScreenIdentifiers();

    explicit WhatsAppUpdatesRuzav(const AppGuardServices& services);
    ~WhatsAppUpdatesRuzav();
    WhatsAppUpdatesRuzav(const WhatsAppUpdatesRuzav&) = delete;
    WhatsAppUpdatesRuzav& operator=(const WhatsAppUpdatesRuzav&) = delete;

    // The composition root's instance (nullptr until it installs one).
    static WhatsAppUpdatesRuzav* shared();
    static void setShared(WhatsAppUpdatesRuzav* instance);

    // Starts the guard; later calls do nothing.
    void start();
    // True while the check of WhatsApp runs.
    bool isArmed() const { return m_loop.isArmed(); }

private:
    void check(const platform::RunningApplication& application);
    void leaveUpdates(const platform::AXElement& window, qint64 processIdentifier);

    AppGuardLoop m_loop;
};

// The first element, depth first from `element` (depth 0) down to depth 23, whose "AXIdentifier" is
// `identifier`.
std::optional<platform::AXElement> findElementByIdentifier(const platform::AXElement& element,
                                                           const QString& identifier);

// The description of the first selected tab button, depth first below `element` (depths 0 to 29): an
// element with the subrole "AXToggleButton", the value 1 and a non-empty "AXDescription".
std::optional<QString> selectedToggleDescription(const platform::AXElement& element);

// The labels of WhatsApp Web's Updates tab in the languages it supports; exact, case-sensitive matches.
const QSet<QString>& whatsAppStatusTabLabels();
