#pragma once

#include "app/NavigationRoute.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

// One tab's navigation stack: the routes pushed above the tab's root screen, first element directly
// above the root, last element the screen shown; empty shows the root. Pushing appends, going back
// removes the last element, returning to the root assigns an empty stack.
//
// As a list model (one row per route, bottom first) it lets the main view keep the screens of the
// routes that stay when the stack changes: an assignment removes and inserts only the rows that differ.
// Roles: kind (the case's name), title (text key, empty when untitled), titled, gated, screen (the QML
// view), isActivate, scheduleId, device. GUI thread only.
class GenericNavigationController : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each tab's controller belongs to the main tab view model")
    Q_PROPERTY(int depth READ depth NOTIFY routeChanged)

public:
    enum Role { KindRole = Qt::UserRole + 1, TitleRole, TitledRole, GatedRole, ScreenRole, IsActivateRole,
                ScheduleIdRole, DeviceRole };

    explicit GenericNavigationController(QObject* parent = nullptr);

    const QList<NavigationRoute>& route() const { return m_route; }
    void setRoute(const QList<NavigationRoute>& route);
    void append(const NavigationRoute& route);
    int depth() const { return int(m_route.size()); }

    // From the screens: pushes the route of that case name with its payload; false (and nothing pushed)
    // for an unknown name.
    Q_INVOKABLE bool push(const QString& caseName, const QVariantMap& payload = {});
    // The back control: removes the last route, if any.
    Q_INVOKABLE void removeLast();
    // The dismiss of the screen at `index`: it and every screen above it go.
    Q_INVOKABLE void dismissFrom(int index);
    Q_INVOKABLE void popToRoot();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    // After every change of the stack.
    void routeChanged();

private:
    QList<NavigationRoute> m_route;
};
