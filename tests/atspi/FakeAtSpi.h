#pragma once

#include "support/PrivateBus.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMetaType>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QHash>
#include <QMap>
#include <QMutex>
#include <QRect>
#include <QStringList>
#include <QThread>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <optional>

// An object reference on the accessibility bus: (so).
struct FakeAtSpiRef {
    QString bus;
    QDBusObjectPath path;
};
Q_DECLARE_METATYPE(FakeAtSpiRef)

inline QDBusArgument& operator<<(QDBusArgument& argument, const FakeAtSpiRef& ref)
{
    argument.beginStructure();
    argument << ref.bus << ref.path;
    argument.endStructure();
    return argument;
}
inline const QDBusArgument& operator>>(const QDBusArgument& argument, FakeAtSpiRef& ref)
{
    argument.beginStructure();
    argument >> ref.bus >> ref.path;
    argument.endStructure();
    return argument;
}

// Component extents: (iiii).
struct FakeAtSpiExtents {
    int x = 0, y = 0, width = 0, height = 0;
};
Q_DECLARE_METATYPE(FakeAtSpiExtents)

inline QDBusArgument& operator<<(QDBusArgument& argument, const FakeAtSpiExtents& e)
{
    argument.beginStructure();
    argument << e.x << e.y << e.width << e.height;
    argument.endStructure();
    return argument;
}
inline const QDBusArgument& operator>>(const QDBusArgument& argument, FakeAtSpiExtents& e)
{
    argument.beginStructure();
    argument >> e.x >> e.y >> e.width >> e.height;
    argument.endStructure();
    return argument;
}

// One action: (sss).
struct FakeAtSpiAction {
    QString name, description, keyBinding;
};
Q_DECLARE_METATYPE(FakeAtSpiAction)

inline QDBusArgument& operator<<(QDBusArgument& argument, const FakeAtSpiAction& a)
{
    argument.beginStructure();
    argument << a.name << a.description << a.keyBinding;
    argument.endStructure();
    return argument;
}
inline const QDBusArgument& operator>>(const QDBusArgument& argument, FakeAtSpiAction& a)
{
    argument.beginStructure();
    argument >> a.name >> a.description >> a.keyBinding;
    argument.endStructure();
    return argument;
}

inline void registerFakeAtSpiTypes()
{
    qDBusRegisterMetaType<FakeAtSpiRef>();
    qDBusRegisterMetaType<QList<FakeAtSpiRef>>();
    qDBusRegisterMetaType<FakeAtSpiExtents>();
    qDBusRegisterMetaType<FakeAtSpiAction>();
    qDBusRegisterMetaType<QList<FakeAtSpiAction>>();
    qDBusRegisterMetaType<QList<uint>>();
    qDBusRegisterMetaType<QMap<QString, QString>>();
}

// One accessible object of a fake application.
struct FakeAtSpiNode {
    quint32 role = 0;
    QString name;
    QString description;
    QStringList interfaces{QStringLiteral("org.a11y.atspi.Accessible")};
    QList<int> states;
    QString text;
    std::optional<double> value;
    QList<FakeAtSpiRef> children;
    std::optional<FakeAtSpiRef> parent;
    QMap<QString, QString> attributes;
    QMap<QString, QString> documentAttributes;
    QString accessibleId;
    FakeAtSpiExtents extents;
    QStringList actions;
    // SetTextContents answers true and leaves the text as it was (as Firefox's address field does).
    bool ignoresTextWrites = false;
};

// An application (or the registry) on the accessibility bus: a tree of objects under
// /org/a11y/atspi/accessible answering the Accessible, Text, Value, Component, Document, EditableText and
// Action calls from a thread of its own, as another process would. A silent one takes every call and
// never answers. Calls are counted; writes and actions are recorded as "<method> <path> <argument>".
class FakeAtSpiApplication : public QDBusVirtualObject {
public:
    FakeAtSpiApplication() { registerFakeAtSpiTypes(); }
    ~FakeAtSpiApplication() override
    {
        if (m_connection.isConnected()) {
            m_connection.unregisterObject(QStringLiteral("/org/a11y/atspi"), QDBusConnection::UnregisterTree);
            QDBusConnection::disconnectFromBus(m_connection.name());
        }
        m_thread.quit();
        m_thread.wait();
    }

    // Connects to the accessibility bus (under `service` when given) and serves the tree.
    bool serveOn(const QString& busAddress, const QString& connectionName, const QString& service = {})
    {
        m_thread.start();
        moveToThread(&m_thread);
        m_connection = QDBusConnection::connectToBus(busAddress, connectionName);
        if (!m_connection.isConnected())
            return false;
        if (!m_connection.registerVirtualObject(QStringLiteral("/org/a11y/atspi"), this, QDBusConnection::SubPath))
            return false;
        return service.isEmpty() || m_connection.registerService(service);
    }
    QString uniqueName() const { return m_connection.baseService(); }
    QDBusConnection connection() const { return m_connection; }

    void setSilent(bool silent) { m_silent = silent; }
    int calls() const { return m_calls; }
    QStringList writes()
    {
        QMutexLocker lock(&m_mutex);
        return m_writes;
    }

    void setNode(const QString& path, FakeAtSpiNode node)
    {
        QMutexLocker lock(&m_mutex);
        m_nodes.insert(path, std::move(node));
    }
    void removeNode(const QString& path)
    {
        QMutexLocker lock(&m_mutex);
        m_nodes.remove(path);
    }
    template <typename Change>
    void change(const QString& path, Change&& edit)
    {
        QMutexLocker lock(&m_mutex);
        edit(m_nodes[path]);
    }

    // Sends an Event.Object signal from `path`.
    void emitEvent(const QString& path, const QString& member, const QString& detail, int detail1)
    {
        QDBusMessage signal =
            QDBusMessage::createSignal(path, QStringLiteral("org.a11y.atspi.Event.Object"), member);
        signal << detail << detail1 << 0 << QVariant::fromValue(QDBusVariant(0)) << QVariantMap();
        m_connection.send(signal);
    }

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        ++m_calls;
        if (m_silent)
            return true;
        QMutexLocker lock(&m_mutex);
        const auto node = m_nodes.constFind(message.path());
        if (node == m_nodes.constEnd()) {
            connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"),
                                                     message.path()));
            return true;
        }
        const QString member = message.member();
        const QList<QVariant> args = message.arguments();
        if (message.interface() != QLatin1String("org.freedesktop.DBus.Properties")
            && !node->interfaces.contains(message.interface())) {
            connection.send(
                message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"), member));
            return true;
        }
        const auto reply = [&](const QList<QVariant>& values) { connection.send(message.createReply(values)); };
        const auto unknown = [&] {
            connection.send(
                message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"), member));
        };
        const auto states = [&] {
            QList<uint> words{0, 0};
            for (int s : node->states)
                words[s / 32] |= 1U << (s % 32);
            return words;
        };
        if (member == QLatin1String("Get") && args.size() == 2) {
            const QString interface = args[0].toString();
            const QString name = args[1].toString();
            QVariant value;
            if (!node->interfaces.contains(interface))
                return unknown(), true;
            if (name == QLatin1String("Name"))
                value = node->name;
            else if (name == QLatin1String("Description"))
                value = node->description;
            else if (name == QLatin1String("AccessibleId"))
                value = node->accessibleId;
            else if (name == QLatin1String("Parent"))
                value = QVariant::fromValue(node->parent.value_or(
                    FakeAtSpiRef{QString(), QDBusObjectPath(QStringLiteral("/org/a11y/atspi/null"))}));
            else if (name == QLatin1String("ChildCount"))
                value = static_cast<int>(node->children.size());
            else if (name == QLatin1String("CharacterCount"))
                value = static_cast<int>(node->text.size());
            else if (name == QLatin1String("CurrentValue") && node->value)
                value = *node->value;
            if (!value.isValid()) {
                connection.send(message.createErrorReply(
                    QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty"), name));
                return true;
            }
            reply({QVariant::fromValue(QDBusVariant(value))});
        } else if (member == QLatin1String("GetRole")) {
            reply({node->role});
        } else if (member == QLatin1String("GetChildren")) {
            reply({QVariant::fromValue(node->children)});
        } else if (member == QLatin1String("GetState")) {
            reply({QVariant::fromValue(states())});
        } else if (member == QLatin1String("GetInterfaces")) {
            reply({node->interfaces});
        } else if (member == QLatin1String("GetAttributes")) {
            if (message.interface() == QLatin1String("org.a11y.atspi.Document")) {
                reply({QVariant::fromValue(node->documentAttributes)});
            } else {
                reply({QVariant::fromValue(node->attributes)});
            }
        } else if (member == QLatin1String("GetText")) {
            const int start = args.value(0).toInt();
            const int end = args.value(1).toInt();
            reply({node->text.mid(start, end < 0 ? -1 : end - start)});
        } else if (member == QLatin1String("GetExtents")) {
            reply({QVariant::fromValue(node->extents)});
        } else if (member == QLatin1String("GetActions")) {
            QList<FakeAtSpiAction> actions;
            for (const QString& name : node->actions)
                actions.push_back({name, QString(), QString()});
            reply({QVariant::fromValue(actions)});
        } else if (member == QLatin1String("DoAction") || member == QLatin1String("GrabFocus")
                   || member == QLatin1String("SetTextContents")) {
            m_writes << member + QLatin1Char(' ') + message.path() + QLatin1Char(' ')
                    + (args.isEmpty() ? QString() : args[0].toString());
            if (member == QLatin1String("SetTextContents") && !node->ignoresTextWrites)
                m_nodes[message.path()].text = args.value(0).toString();
            reply({true});
        } else {
            unknown();
        }
        return true;
    }

private:
    QThread m_thread;
    QDBusConnection m_connection{QString()};
    std::atomic<bool> m_silent{false};
    std::atomic<bool> m_refusing{false};
    std::atomic<int> m_calls{0};
    QMutex m_mutex;
    QHash<QString, FakeAtSpiNode> m_nodes;
    QStringList m_writes;
};

// The accessibility bus's launcher on the session bus: its address and the switch (org.a11y.Status).
class FakeAtSpiLauncher : public QDBusVirtualObject {
public:
    ~FakeAtSpiLauncher() override
    {
        if (m_connection.isConnected())
            m_connection.unregisterObject(QStringLiteral("/org/a11y/bus"));
        m_thread.quit();
        m_thread.wait();
    }
    bool serveOn(PrivateBus& session, const QString& connectionName, QString accessibilityAddress)
    {
        m_address = std::move(accessibilityAddress);
        m_thread.start();
        moveToThread(&m_thread);
        m_connection = session.connect(connectionName);
        return m_connection.registerVirtualObject(QStringLiteral("/org/a11y/bus"), this)
            && m_connection.registerService(QStringLiteral("org.a11y.Bus"));
    }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool enabled() const { return m_enabled; }
    // Takes every call and never answers.
    void setSilent(bool silent) { m_silent = silent; }
    // Answers every call with a refusal.
    void setRefusing(bool refusing) { m_refusing = refusing; }
    int calls() const { return m_calls; }

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        ++m_calls;
        if (m_silent)
            return true;
        if (m_refusing) {
            connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"),
                                                     message.member()));
            return true;
        }
        const QList<QVariant> args = message.arguments();
        if (message.member() == QLatin1String("GetAddress")) {
            connection.send(message.createReply(m_address));
        } else if (message.member() == QLatin1String("Get") && args.value(1).toString() == QLatin1String("IsEnabled")) {
            connection.send(message.createReply(QVariant::fromValue(QDBusVariant(m_enabled.load()))));
        } else if (message.member() == QLatin1String("Set") && args.value(1).toString() == QLatin1String("IsEnabled")) {
            m_enabled = args.value(2).value<QDBusVariant>().variant().toBool();
            connection.send(message.createReply());
        } else {
            connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
                                                     message.member()));
        }
        return true;
    }

private:
    QThread m_thread;
    QDBusConnection m_connection{QString()};
    QString m_address;
    std::atomic<bool> m_enabled{false};
    std::atomic<bool> m_silent{false};
    std::atomic<bool> m_refusing{false};
    std::atomic<int> m_calls{0};
};

// The fixture of a desktop of fakes: a private session bus with the accessibility launcher, and a
// private accessibility bus with the registry, whose root is a desktop frame listing the applications.
// Outlived by the applications and facilities of the fixtures derived from it.
class FakeAtSpiDesktopTest : public ::testing::Test {
public:
    static inline const QString rootPath = QStringLiteral("/org/a11y/atspi/accessible/root");

protected:
    bool desktopAvailable() const { return !session.address.isEmpty() && !accessibility.address.isEmpty(); }

    // Serves the launcher and the registry (their connections named after `prefix`), lists `roots` on
    // the registry's desktop and switches the accessibility on.
    bool serveDesktop(const QString& prefix, const QList<FakeAtSpiRef>& roots)
    {
        if (!launcher.serveOn(session, prefix + QStringLiteral("-launcher"), accessibility.address)
            || !registry.serveOn(accessibility.address, prefix + QStringLiteral("-registry"),
                                 QStringLiteral("org.a11y.atspi.Registry")))
            return false;
        listRoots(roots);
        launcher.setEnabled(true);
        return true;
    }

    void listRoots(const QList<FakeAtSpiRef>& roots)
    {
        FakeAtSpiNode desktop;
        desktop.role = 14; // desktop frame
        desktop.children = roots;
        registry.setNode(rootPath, desktop);
    }

    static FakeAtSpiRef rootOf(const FakeAtSpiApplication& app) { return {app.uniqueName(), QDBusObjectPath(rootPath)}; }

    PrivateBus session;
    PrivateBus accessibility;
    FakeAtSpiLauncher launcher;
    FakeAtSpiApplication registry;
};
