/*
 * Keeps an in-memory tree of accessibility elements per process and answers attribute reads,
 * writes and actions on it with the error codes a caller has to handle. Nodes sit in one map keyed
 * by process identifier and token, and an element is only a handle holding that key, so it can
 * outlive its node. The calls that read, write or act on elements go through lookupLocked, which
 * checks trust first, while the calls that build or prune the tree check existence alone and work
 * without trust. Helpers ending in Locked take no lock themselves and expect the caller to hold
 * m_mutex. Writes and actions are also logged as text.
 */
#include "platform/Accessibility.h"

#include "platform/Workspace.h"

namespace platform {

QString toString(AXError error)
{
    switch (error) {
    case AXError::success: return QStringLiteral("success");
    case AXError::apiDisabled: return QStringLiteral("apiDisabled");
    case AXError::invalidElement: return QStringLiteral("invalidElement");
    case AXError::cannotComplete: return QStringLiteral("cannotComplete");
    case AXError::attributeUnsupported: return QStringLiteral("attributeUnsupported");
    case AXError::noValue: return QStringLiteral("noValue");
    case AXError::notSettable: return QStringLiteral("notSettable");
    case AXError::illegalArgument: return QStringLiteral("illegalArgument");
    case AXError::actionUnsupported: return QStringLiteral("actionUnsupported");
    }
    // The switch has no default, so a compiler can warn when a new enumerator lacks a case; a
    // value outside the enum ends up here.
    return QStringLiteral("unknown");
}

namespace {

QString describeElement(const AXElement& element)
{
    if (element.isNull())
        return QStringLiteral("null");
    // Process identifier, then token: token 7 in process 42 reads "42:7".
    return QStringLiteral("%1:%2").arg(element.processIdentifier()).arg(element.token());
}

} // namespace

QString describeAXValue(const AXValue& value)
{
    // std::visit needs an overload for every alternative of AXValue, so a type added to the
    // variant must get one here too.
    struct Describe {
        QString operator()(std::monostate) const { return QStringLiteral("none"); }
        QString operator()(bool b) const { return b ? QStringLiteral("true") : QStringLiteral("false"); }
        // QString::number keeps six significant digits by default, so 1234567 is described as
        // "1.23457e+06".
        QString operator()(double d) const { return QString::number(d); }
        QString operator()(const QString& s) const { return QLatin1Char('"') + s + QLatin1Char('"'); }
        QString operator()(const QUrl& u) const { return QLatin1Char('<') + u.toString() + QLatin1Char('>'); }
        QString operator()(const AXElement& e) const { return describeElement(e); }
        QString operator()(const QList<AXElement>& list) const
        {
            QStringList parts;
            for (const AXElement& e : list)
                parts << describeElement(e);
            return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
        }
        QString operator()(const QPointF& p) const { return QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y()); }
        QString operator()(const QSizeF& s) const { return QStringLiteral("%1 x %2").arg(s.width()).arg(s.height()); }
        QString operator()(const QRectF& r) const
        {
            return QStringLiteral("(%1, %2) %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        }
    };
    return std::visit(Describe{}, value);
}

SimulatedAccessibility::SimulatedAccessibility(NotificationCenter& workspaceCenter)
{
    // A terminated process loses its whole tree, after which handles to its elements fail their
    // lookups. A notification without a process identifier is ignored, and one for a process
    // without a tree changes nothing.
    m_terminationObserver = workspaceCenter.addObserver(
        QString::fromLatin1(workspace_notification::didTerminateApplication), [this](const Notification& n) {
            const QVariant pid = n.userInfo.value(QString::fromLatin1(workspace_notification::applicationKey));
            if (pid.isValid())
                removeApplication(pid.toLongLong());
        });
}

SimulatedAccessibility::~SimulatedAccessibility() = default;

bool SimulatedAccessibility::isProcessTrusted() const
{
    QMutexLocker lock(&m_mutex);
    return m_trusted;
}

bool SimulatedAccessibility::isProcessTrustedWithPrompt()
{
    QMutexLocker lock(&m_mutex);
    // Only a call made while untrusted counts as a prompt; the call itself never grants trust.
    if (!m_trusted)
        ++m_prompts;
    return m_trusted;
}

// Hands out a handle without checking that the process has a tree; a missing one shows only when
// the handle is used, as cannotComplete.
AXElement SimulatedAccessibility::applicationElement(qint64 processIdentifier)
{
    return handle(processIdentifier, applicationToken);
}

// On success, node points into m_nodes, so it may be used only while the lock is held and the node
// is not erased. On any error it is null.
AXError SimulatedAccessibility::lookupLocked(const AXElement& element, const Node** node) const
{
    *node = nullptr;
    // Trust is checked before the element, so even a null or removed element yields apiDisabled
    // while untrusted.
    if (!m_trusted)
        return AXError::apiDisabled;
    if (element.accessibility() != this)
        return AXError::invalidElement;
    const auto it = m_nodes.find({element.processIdentifier(), element.token()});
    if (it == m_nodes.end()) {
        // The application element of a process without a tree: nobody answers.
        return element.token() == applicationToken ? AXError::cannotComplete : AXError::invalidElement;
    }
    *node = &it->second;
    return AXError::success;
}

bool SimulatedAccessibility::existsLocked(const AXElement& element) const
{
    return element.accessibility() == this && m_nodes.contains({element.processIdentifier(), element.token()});
}

// Computes the attributes that follow from the tree's shape instead of being stored. nullopt means
// that the element has no such derived attribute, whereas an element without children still yields
// an empty list.
std::optional<AXValue> SimulatedAccessibility::derivedLocked(const AXElement& element, const Node& node,
                                                             const QString& attribute) const
{
    const qint64 pid = element.processIdentifier();
    const auto make = [&](quint64 token) { return AXElement(element.accessibility(), pid, token); };
    if (attribute == QLatin1String(ax_attribute::children)) {
        QList<AXElement> children;
        for (quint64 child : node.children)
            children << make(child);
        return children;
    }
    if (attribute == QLatin1String(ax_attribute::parent) && element.token() != applicationToken)
        return make(node.parent);
    if (attribute == QLatin1String(ax_attribute::windows) && element.token() == applicationToken) {
        QList<AXElement> windows;
        for (quint64 child : node.children) {
            // at() throws on a missing key, so a node's child list must never name an erased node;
            // removeElement keeps to this by unlinking the element from its parent.
            const Node& c = m_nodes.at({pid, child});
            // Only direct children whose stored role is a string equal to the window role count; a
            // window nested deeper is not listed.
            const auto role = c.attributes.constFind(QString::fromLatin1(ax_attribute::role));
            if (role != c.attributes.constEnd() && std::holds_alternative<QString>(role->value)
                && std::get<QString>(role->value) == QLatin1String(ax_role::window))
                windows << make(child);
        }
        return windows;
    }
    return std::nullopt;
}

// Stored values may refer to elements removed since, so they are filtered on reading. A single
// dead element becomes an empty value; a list just loses its dead entries and may end up empty.
AXValue SimulatedAccessibility::liveLocked(const AXValue& value) const
{
    if (const auto* element = std::get_if<AXElement>(&value))
        return existsLocked(*element) ? value : AXValue{};
    if (const auto* list = std::get_if<QList<AXElement>>(&value)) {
        QList<AXElement> live;
        for (const AXElement& e : *list) {
            if (existsLocked(e))
                live << e;
        }
        return live;
    }
    return value;
}

AXAttributeResult SimulatedAccessibility::copyAttributeValue(const AXElement& element, const QString& attribute) const
{
    QMutexLocker lock(&m_mutex);
    const Node* node = nullptr;
    if (const AXError error = lookupLocked(element, &node); error != AXError::success)
        return {error, {}};

    AXValue value;
    // A stored attribute takes precedence over a derived one of the same name, so a stored
    // children list hides the real one.
    if (const auto it = node->attributes.constFind(attribute); it != node->attributes.constEnd()) {
        value = liveLocked(it->value);
    } else if (auto derived = derivedLocked(element, *node, attribute)) {
        value = std::move(*derived);
    } else {
        return {AXError::attributeUnsupported, {}};
    }
    // The attribute exists but holds nothing, either because it was stored empty or because its
    // element is gone. This differs from attributeUnsupported, and an empty list still counts as
    // success.
    if (std::holds_alternative<std::monostate>(value))
        return {AXError::noValue, {}};
    return {AXError::success, std::move(value)};
}

AXError SimulatedAccessibility::setAttributeValue(const AXElement& element, const QString& attribute,
                                                  const AXValue& value)
{
    QMutexLocker lock(&m_mutex);
    // Logged before any check, so refused writes appear too. The three-argument arg() substitutes
    // in one pass, so a "%1" inside the value stays as it is.
    m_requests << QStringLiteral("set %1 %2 %3").arg(describeElement(element), attribute, describeAXValue(value));
    const Node* found = nullptr;
    if (const AXError error = lookupLocked(element, &found); error != AXError::success)
        return error;
    // lookupLocked gives only a const node, so the same key is looked up again for writing; it was
    // just found under this lock, so at() cannot throw.
    Node& node = m_nodes.at({element.processIdentifier(), element.token()});
    const auto it = node.attributes.find(attribute);
    // A derived attribute exists but cannot be written, hence notSettable; a name that is neither
    // stored nor derived is unsupported.
    if (it == node.attributes.end())
        return derivedLocked(element, node, attribute) ? AXError::notSettable : AXError::attributeUnsupported;
    if (!it->settable)
        return AXError::notSettable;
    // The new value must be of the type already stored: a bool written over a string is refused,
    // and so is an empty value. An attribute that is stored empty accepts any type.
    if (!std::holds_alternative<std::monostate>(it->value) && it->value.index() != value.index())
        return AXError::illegalArgument;
    it->value = value;
    return AXError::success;
}

// A failed lookup gives an empty list, which callers cannot tell from an element without actions.
QStringList SimulatedAccessibility::actionNames(const AXElement& element) const
{
    QMutexLocker lock(&m_mutex);
    const Node* node = nullptr;
    if (lookupLocked(element, &node) != AXError::success)
        return {};
    return node->actions;
}

// Performing an action changes nothing in the tree: the request is logged, even if it fails, and
// the result says whether the element lists the action.
AXError SimulatedAccessibility::performAction(const AXElement& element, const QString& action)
{
    QMutexLocker lock(&m_mutex);
    m_requests << QStringLiteral("perform %1 %2").arg(describeElement(element), action);
    const Node* node = nullptr;
    if (const AXError error = lookupLocked(element, &node); error != AXError::success)
        return error;
    return node->actions.contains(action) ? AXError::success : AXError::actionUnsupported;
}

void SimulatedAccessibility::setTrusted(bool trusted)
{
    QMutexLocker lock(&m_mutex);
    m_trusted = trusted;
}

int SimulatedAccessibility::promptCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_prompts;
}

AXElement SimulatedAccessibility::addApplication(qint64 processIdentifier, const Attributes& attributes)
{
    QMutexLocker lock(&m_mutex);
    // Adding a process again keeps its existing tree and merges the attributes into it. The
    // default role is set only on first insertion and before the given attributes, which may
    // therefore replace it.
    auto [it, inserted] = m_nodes.try_emplace({processIdentifier, applicationToken});
    if (inserted)
        it->second.attributes.insert(QString::fromLatin1(ax_attribute::role), {QString::fromLatin1(ax_role::application)});
    for (const auto& [name, value] : attributes)
        it->second.attributes.insert(name, {value});
    return handle(processIdentifier, applicationToken);
}

AXElement SimulatedAccessibility::addElement(const AXElement& parent, const Attributes& attributes)
{
    QMutexLocker lock(&m_mutex);
    if (!existsLocked(parent))
        return {};
    const qint64 pid = parent.processIdentifier();
    // Tokens count up across all processes and are not reused, so a handle to a removed element
    // does not come to mean a newer one. The application token is fixed, so an old application
    // handle works again once its process is re-added.
    const quint64 token = m_nextToken++;
    Node node;
    node.parent = parent.token();
    for (const auto& [name, value] : attributes)
        node.attributes.insert(name, {value});
    m_nodes.emplace(Key{pid, token}, std::move(node));
    m_nodes.at({pid, parent.token()}).children << token;
    return handle(pid, token);
}

// Replaces value and settable flag together, without the type and settable checks that
// setAttributeValue makes.
bool SimulatedAccessibility::setAttribute(const AXElement& element, const QString& attribute, AXValue value,
                                          Settable settable)
{
    QMutexLocker lock(&m_mutex);
    if (!existsLocked(element))
        return false;
    m_nodes.at({element.processIdentifier(), element.token()})
        .attributes.insert(attribute, {std::move(value), settable == Settable::yes});
    return true;
}

bool SimulatedAccessibility::removeAttribute(const AXElement& element, const QString& attribute)
{
    QMutexLocker lock(&m_mutex);
    if (!existsLocked(element))
        return false;
    return m_nodes.at({element.processIdentifier(), element.token()}).attributes.remove(attribute) > 0;
}

bool SimulatedAccessibility::setActions(const AXElement& element, const QStringList& actions)
{
    QMutexLocker lock(&m_mutex);
    if (!existsLocked(element))
        return false;
    m_nodes.at({element.processIdentifier(), element.token()}).actions = actions;
    return true;
}

bool SimulatedAccessibility::setFrame(const AXElement& element, const QRectF& frame)
{
    QMutexLocker lock(&m_mutex);
    if (!existsLocked(element))
        return false;
    // Position and size are stored as separate attributes; the frame itself is not. Both entries
    // are replaced whole, including any settable flag set before.
    auto& attributes = m_nodes.at({element.processIdentifier(), element.token()}).attributes;
    attributes.insert(QString::fromLatin1(ax_attribute::position), {frame.topLeft()});
    attributes.insert(QString::fromLatin1(ax_attribute::size), {frame.size()});
    return true;
}

void SimulatedAccessibility::removeSubtreeLocked(qint64 processIdentifier, quint64 token)
{
    const auto it = m_nodes.find({processIdentifier, token});
    if (it == m_nodes.end())
        return;
    // The child list is copied because erasing the node destroys it, and the recursion still needs
    // the tokens.
    const QList<quint64> children = it->second.children;
    m_nodes.erase(it);
    for (quint64 child : children)
        removeSubtreeLocked(processIdentifier, child);
}

bool SimulatedAccessibility::removeElement(const AXElement& element)
{
    QMutexLocker lock(&m_mutex);
    if (!existsLocked(element))
        return false;
    const qint64 pid = element.processIdentifier();
    // removeSubtreeLocked does not touch the parent's child list, so the token is taken out here
    // first, while the node can still name its parent. An application element has no parent.
    if (element.token() != applicationToken) {
        Node& parent = m_nodes.at({pid, m_nodes.at({pid, element.token()}).parent});
        parent.children.removeOne(element.token());
    }
    removeSubtreeLocked(pid, element.token());
    return true;
}

void SimulatedAccessibility::removeApplication(qint64 processIdentifier)
{
    QMutexLocker lock(&m_mutex);
    removeSubtreeLocked(processIdentifier, applicationToken);
}

bool SimulatedAccessibility::contains(const AXElement& element) const
{
    QMutexLocker lock(&m_mutex);
    return existsLocked(element);
}

QStringList SimulatedAccessibility::requests() const
{
    QMutexLocker lock(&m_mutex);
    // Returns a copy of the log in call order; reading it does not clear it.
    return m_requests;
}

} // namespace platform
