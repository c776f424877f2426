#pragma once

#include "platform/Accessibility.h"
#include "platform/Clock.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

namespace platform {

class AtSpiAccessibility;

namespace atspi {

// Where a desktop's accessibility lives: the accessibility bus's launcher on the session bus, its
// switch, and the registry on the accessibility bus that lists the applications.
inline constexpr const char* busService = "org.a11y.Bus";
inline constexpr const char* busPath = "/org/a11y/bus";
inline constexpr const char* busInterface = "org.a11y.Bus";
inline constexpr const char* statusInterface = "org.a11y.Status";
inline constexpr const char* registryService = "org.a11y.atspi.Registry";
inline constexpr const char* registryPath = "/org/a11y/atspi/registry";
inline constexpr const char* registryInterface = "org.a11y.atspi.Registry";
inline constexpr const char* rootPath = "/org/a11y/atspi/accessible/root";
inline constexpr const char* nullPath = "/org/a11y/atspi/null";

inline constexpr const char* accessibleInterface = "org.a11y.atspi.Accessible";
inline constexpr const char* actionInterface = "org.a11y.atspi.Action";
inline constexpr const char* componentInterface = "org.a11y.atspi.Component";
inline constexpr const char* documentInterface = "org.a11y.atspi.Document";
inline constexpr const char* editableTextInterface = "org.a11y.atspi.EditableText";
inline constexpr const char* textInterface = "org.a11y.atspi.Text";
inline constexpr const char* valueInterface = "org.a11y.atspi.Value";
inline constexpr const char* objectEventInterface = "org.a11y.atspi.Event.Object";
inline constexpr const char* windowEventInterface = "org.a11y.atspi.Event.Window";

// The roles (AtspiRole) that have a name in this system's vocabulary.
namespace role {
inline constexpr quint32 checkBox = 7;
inline constexpr quint32 comboBox = 11;
inline constexpr quint32 dialog = 16;
inline constexpr quint32 frame = 23;
inline constexpr quint32 image = 27;
inline constexpr quint32 label = 29;
inline constexpr quint32 link = 88;
inline constexpr quint32 list = 31;
inline constexpr quint32 listItem = 32;
inline constexpr quint32 menu = 33;
inline constexpr quint32 menuBar = 34;
inline constexpr quint32 menuItem = 35;
inline constexpr quint32 pageTab = 37;
inline constexpr quint32 pageTabList = 38;
inline constexpr quint32 panel = 39;
inline constexpr quint32 passwordText = 40;
inline constexpr quint32 pushButton = 43;
inline constexpr quint32 radioButton = 44;
inline constexpr quint32 scrollBar = 48;
inline constexpr quint32 slider = 51;
inline constexpr quint32 table = 55;
inline constexpr quint32 text = 61;
inline constexpr quint32 toggleButton = 62;
inline constexpr quint32 toolBar = 63;
inline constexpr quint32 window = 69;
inline constexpr quint32 paragraph = 73;
inline constexpr quint32 application = 75;
inline constexpr quint32 autocomplete = 76;
inline constexpr quint32 entry = 79;
inline constexpr quint32 documentFrame = 82;
inline constexpr quint32 heading = 83;
inline constexpr quint32 section = 85;
inline constexpr quint32 documentWeb = 95;
inline constexpr quint32 grouping = 99;
inline constexpr quint32 staticText = 116;
} // namespace role

// The states (AtspiStateType): bit n of the two-word state set.
namespace state {
inline constexpr int active = 1;
inline constexpr int checked = 4;
inline constexpr int enabled = 8;
inline constexpr int focused = 12;
inline constexpr int multiLine = 17;
inline constexpr int pressed = 20;
inline constexpr int selected = 23;
inline constexpr int sensitive = 24;
inline constexpr int showing = 25;
inline constexpr int visible = 30;
} // namespace state

// The attribute vocabulary of this system's callers ("AXTextField" …) for an AT-SPI role, and whether
// an element of that role is a window of its application. Unknown roles read as "AXUnknown".
QString axRoleOf(quint32 atspiRole, bool multiLine);
bool isWindowRole(quint32 atspiRole);

// Receives the accessibility bus's events on the thread that made the facility.
class EventListener : public QObject {
    Q_OBJECT
public:
    explicit EventListener(AtSpiAccessibility& owner)
        : m_owner(owner)
    {
    }

public slots:
    void objectEvent(const QDBusMessage& message);
    // The bus daemon's NameOwnerChanged: a connection came or left, the registry changed hands.
    void nameOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner);

private:
    AtSpiAccessibility& m_owner;
};

} // namespace atspi

// One change another application announced on the accessibility bus.
struct AtSpiEvent {
    enum class Kind {
        focus,    // the element gained (flag true) or lost the keyboard focus
        name,     // its name (or description) changed
        text,     // its text or value changed
        children, // its children changed
        state,    // another of its states changed
    };
    Kind kind = Kind::state;
    AXElement element;
    bool flag = false;
};

// Other applications' accessibility over AT-SPI2, the desktop's accessibility bus.
//
// The accessibility bus's address comes from the launcher on the session bus (org.a11y.Bus GetAddress);
// the registry on that bus lists the applications, each known by its connection's process. Elements are
// objects of those applications (a bus name and an object path), handed out as AXElement handles; the
// application element of a process stands for whichever application that process registered.
//
// The callers' attribute names are mapped as follows:
//   AXRole               the AT-SPI role, in the callers' vocabulary (axRoleOf)
//   AXSubrole            "AXToggleButton" for a toggle button; none otherwise
//   AXTitle              the accessible name
//   AXDescription        the accessible description, or the name when the description is empty
//   AXValue              the text (Text interface) of an element that is not a document or window; a
//                        check box's, radio or toggle button's checked/pressed state as 1 or 0; the
//                        Value interface's current value; the text is cut at `maxTextLength`
//   AXURL                a document's "DocURL" (Document interface)
//   AXIdentifier         the accessible id, or the "id" object attribute (a web element's id)
//   AXChildren, AXParent the tree (at most `maxChildren` children); the parent of an application's
//                        root is none
//   AXWindows            the application's children with a window role
//   AXMainWindow,
//   AXFocusedWindow      the application's window with the "active" state, or its first showing window
//   AXFocusedUIElement   the element that last announced it took the focus (while it still has it),
//                        else the first focused element a bounded walk of the focused window meets
//   AXPosition, AXSize   the Component extents in screen coordinates
//   AXEnabled            "enabled" or "sensitive"; AXFocused "focused"; AXSelected "selected"; AXShowing "showing"
// Writes: AXFocused true grabs the focus (Component); AXValue replaces the text (EditableText);
// AXEnhancedUserInterface and AXManualAccessibility succeed while the desktop's accessibility is on
// (switching it on is what makes other applications build their trees; only the prompt does that);
// AXManualAccessibility true also asks the element for its attributes (which makes Chromium build its
// tree), until its connection has answered once while it stays on the bus.
// Actions: "press", "click", "activate" and "jump" read as "AXPress"; other AT-SPI actions keep their
// names. Unmapped: reading AXEnhancedUserInterface and AXManualAccessibility (attributeUnsupported).
//
// Bounded: every call on the buses waits at most `callTimeout`; an application that lets a call time
// out is not asked again for `avoidFor` (judged on the clock's elapsed time): its calls fail at once
// with cannotComplete meanwhile. Walks have a depth limit, a node limit and a time budget. Names,
// descriptions, roles and interfaces of an element are cached until the element announces a change.
//
// The trust: the accessibility bus is reachable and the desktop's accessibility is switched on
// (org.a11y.Status IsEnabled). The prompt switches it on, as assistive tools do.
//
// Made and used on one thread (the GUI thread): events arrive through its event loop.
class AtSpiAccessibility final : public Accessibility {
public:
    struct WalkLimits {
        int maxDepth = 24;
        int maxNodes = 600;
        std::chrono::milliseconds budget{250};
    };

    struct Options {
        std::chrono::milliseconds callTimeout{250};
        // The launcher's answer with the bus's address (it may start the bus first). After it failed,
        // the bus is not asked for again for `avoidFor`.
        std::chrono::milliseconds launcherTimeout{2000};
        std::chrono::milliseconds avoidFor{5000};
        int maxChildren = 2000;
        int maxTextLength = 16384;
        // The search for the focused element when no event named it.
        WalkLimits focusSearch;
        // Beyond this many elements known, the handles are forgotten (calls on older handles then fail
        // with invalidElement) so that a long session does not grow without end.
        int maxKnownElements = 200000;
    };

    // `sessionBus`: where the accessibility bus's launcher answers. `clock`: judges how long an
    // application that did not answer is avoided.
    AtSpiAccessibility(QDBusConnection sessionBus, const Clock& clock, Options options);
    AtSpiAccessibility(QDBusConnection sessionBus, const Clock& clock);
    ~AtSpiAccessibility() override;
    AtSpiAccessibility(const AtSpiAccessibility&) = delete;
    AtSpiAccessibility& operator=(const AtSpiAccessibility&) = delete;

    // Whether the session has an accessibility bus launcher at all (it may still be switched off).
    static bool isAvailable(const QDBusConnection& sessionBus);

    bool isProcessTrusted() const override;
    // Switches the desktop's accessibility on when the bus is there and it is off, then answers.
    bool isProcessTrustedWithPrompt() override;
    AXElement applicationElement(qint64 processIdentifier) override;
    AXAttributeResult copyAttributeValue(const AXElement& element, const QString& attribute) const override;
    AXError setAttributeValue(const AXElement& element, const QString& attribute, const AXValue& value) override;
    QStringList actionNames(const AXElement& element) const override;
    AXError performAction(const AXElement& element, const QString& action) override;

    // The registry's applications, in its order.
    struct Application {
        qint64 processIdentifier = 0;
        QString name;
        AXElement element;
    };
    QList<Application> applications() const;
    // The application whose window is active, if any.
    std::optional<Application> focusedApplication() const;

    enum class WalkStep { descend, skipChildren, stop };
    struct WalkResult {
        int visited = 0;
        // False when a limit (depth, nodes, time) or an application that did not answer cut it short.
        bool complete = true;
    };
    // Visits `root` and the elements below it depth first (the root at depth 0) within `limits`. The
    // budget bounds the walk's own calls; what `visit` reads costs at most one call's time-out beyond it
    // (an application that lets a call time out is then avoided).
    WalkResult walk(const AXElement& root, const WalkLimits& limits,
                    const std::function<WalkStep(const AXElement& element, int depth)>& visit) const;

    // Called for each change another application announces (on this object's thread).
    void setEventObserver(std::function<void(const AtSpiEvent&)> observer);

    // How often the application of `element` announced that its tree's shape changed (children added
    // or removed, an element shown or hidden, destroyed or activated) since this facility began: a
    // reader that remembers where it found something may trust that place while this stays the same.
    // None for an element of another facility or an application that cannot be reached.
    std::optional<quint64> structureChanges(const AXElement& element) const;

    // The calls made on the accessibility bus so far (for measuring what a reader costs).
    quint64 callsMade() const { return m_callsMade; }
    // The connections on the accessibility bus this facility keeps something of (announced changes,
    // the focus, an avoidance): one that leaves the bus is forgotten, so this does not grow with every
    // application that ever ran.
    int rememberedConnections() const;

private:
    friend class atspi::EventListener;
    struct ObjectRef {
        QString bus;
        QString path;
    };
    struct Entry {
        ObjectRef ref;
        qint64 pid = 0;
        std::optional<quint32> role;
        std::optional<QString> name;
        std::optional<QString> description;
        std::optional<QStringList> interfaces;
    };
    struct Reply {
        AXError error = AXError::success;
        QList<QVariant> arguments;
        bool ok() const { return error == AXError::success; }
    };
    class Deadline;

    // The accessibility bus, connected on first need (and again after it went away); nullopt when it
    // cannot be reached.
    std::optional<QDBusConnection> accessibilityBus() const;
    std::optional<bool> statusEnabled() const;
    void subscribe(QDBusConnection& bus) const;

    Reply call(const ObjectRef& ref, const char* interface, const char* method, const QList<QVariant>& arguments,
               const Deadline* deadline = nullptr) const;
    Reply property(const ObjectRef& ref, const char* interface, const char* name,
                   const Deadline* deadline = nullptr) const;
    bool isAvoided(const QString& bus) const;

    // The object behind a handle (resolving an application element to its process's application).
    std::optional<Entry> resolve(const AXElement& element, AXError* error) const;
    std::optional<QString> busOfProcess(qint64 pid) const;
    qint64 processOfBus(const QString& bus) const;
    AXElement elementFor(const ObjectRef& ref, qint64 pid) const;
    void refreshApplications() const;

    std::optional<quint32> roleOf(const Entry& entry, AXError* error, const Deadline* deadline = nullptr) const;
    std::optional<QString> nameOf(const Entry& entry, bool description, AXError* error) const;
    std::optional<QStringList> interfacesOf(const Entry& entry, AXError* error) const;
    std::optional<std::array<quint32, 2>> statesOf(const Entry& entry, AXError* error,
                                                   const Deadline* deadline = nullptr) const;
    std::optional<QList<AXElement>> childrenOf(const Entry& entry, AXError* error,
                                               const Deadline* deadline = nullptr) const;
    std::optional<AXElement> focusedWindowOf(const Entry& application, AXError* error) const;
    std::optional<AXElement> focusedElementOf(const Entry& application, AXError* error) const;
    AXAttributeResult readValue(const Entry& entry) const;
    void forget(const QString& bus, const QString& path, AtSpiEvent::Kind kind);
    void handleEvent(const QDBusMessage& message);
    void handleNameOwnerChanged(const QString& name, const QString& newOwner);
    // Whether an event's sender (a unique bus name) is the registry.
    bool isRegistry(const QString& sender, const QString& path) const;

    QDBusConnection m_sessionBus;
    const Clock& m_clock;
    Options m_options;
    QString m_connectionName;
    std::unique_ptr<atspi::EventListener> m_listener;
    std::function<void(const AtSpiEvent&)> m_eventObserver;

    mutable bool m_connected = false;
    mutable quint64 m_callsMade = 0;
    mutable std::optional<Duration> m_nextConnectAttempt; // clock elapsed time
    mutable QString m_busAddress;
    mutable std::unordered_map<quint64, Entry> m_entries;
    mutable QHash<QString, quint64> m_tokenOfObject; // "bus path" -> token
    mutable quint64 m_nextToken = 1;
    mutable QHash<QString, qint64> m_processOfBus;
    mutable QList<std::pair<QString, qint64>> m_applications; // registry order
    mutable QHash<QString, Duration> m_avoidedUntil;        // bus -> clock elapsed time
    mutable QHash<QString, QString> m_focusedPathOfBus;     // from focus events
    mutable QHash<QString, quint64> m_structureChangesOfBus;
    // The connections asked to build their trees (asked once each).
    mutable QSet<QString> m_wokenBuses;
    // The registry's unique name on the accessibility bus (events come from it, not its well-known
    // name); empty while unknown.
    mutable QString m_registryOwner;
};

} // namespace platform
