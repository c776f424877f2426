/*
 * Keeps a stack of routes and reports each change to the views as the smallest change at its upper
 * end. Going back, dismissing and returning to the root all end in setRoute(), which compares the
 * old and new stacks; push() turns a case name into a route and hands it to append().
 * routeChanged() follows the row signals, so its listeners find the stack and the model in step.
 */
#include "app/GenericNavigationController.h"

GenericNavigationController::GenericNavigationController(QObject* parent)
    : QAbstractListModel(parent)
{
}

void GenericNavigationController::setRoute(const QList<NavigationRoute>& route)
{
    qsizetype common = 0;
    // Counts the equal routes from the bottom. From [A, B, C] to [A, D] it stops at 1: rows 1 to 2
    // go, a new row 1 comes, and A's row is untouched.
    while (common < m_route.size() && common < route.size() && m_route[common] == route[common])
        ++common;
    if (common == m_route.size() && common == route.size())
        return;
    // The removal comes first, so that the new rows start exactly at the end of the shortened
    // list. Row ranges include both ends, hence the size less one.
    if (common < m_route.size()) {
        beginRemoveRows(QModelIndex(), int(common), int(m_route.size() - 1));
        m_route.resize(common);
        endRemoveRows();
    }
    if (common < route.size()) {
        beginInsertRows(QModelIndex(), int(common), int(route.size() - 1));
        m_route.append(route.mid(common));
        endInsertRows();
    }
    emit routeChanged();
}

void GenericNavigationController::append(const NavigationRoute& route)
{
    beginInsertRows(QModelIndex(), int(m_route.size()), int(m_route.size()));
    m_route.append(route);
    endInsertRows();
    emit routeChanged();
}

bool GenericNavigationController::push(const QString& caseName, const QVariantMap& payload)
{
    const std::optional<NavigationRoute> route = NavigationRoute::fromCaseName(caseName, payload);
    if (!route)
        return false;
    append(*route);
    return true;
}

void GenericNavigationController::removeLast()
{
    // On an empty stack this passes -1, which dismissFrom() ignores.
    dismissFrom(int(m_route.size()) - 1);
}

void GenericNavigationController::dismissFrom(int index)
{
    if (index < 0 || index >= m_route.size())
        return;
    // The routes below the index stay: index 1 of three keeps only row 0, and index 0 leaves the
    // root.
    setRoute(m_route.mid(0, index));
}

void GenericNavigationController::popToRoot()
{
    setRoute({});
}

int GenericNavigationController::rowCount(const QModelIndex& parent) const
{
    // The list is flat, so a row has no children of its own.
    return parent.isValid() ? 0 : int(m_route.size());
}

QVariant GenericNavigationController::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_route.size())
        return {};
    const NavigationRoute& route = m_route[index.row()];
    switch (role) {
    case KindRole:
        return route.caseName();
    case TitleRole:
        return route.title().value_or(QString());
    case TitledRole:
        // Tells a route without a title from one whose title is an empty text; both give an empty
        // TitleRole.
        return route.title().has_value();
    case GatedRole:
        return route.isGated();
    case ScreenRole:
        return route.screen();
    case IsActivateRole:
        return route.isActivate;
    case ScheduleIdRole:
        return route.scheduleId;
    case DeviceRole:
        return route.device.toVariantMap();
    default:
        return {};
    }
}

QHash<int, QByteArray> GenericNavigationController::roleNames() const
{
    return {{KindRole, "kind"},           {TitleRole, "title"},   {TitledRole, "titled"},
            {GatedRole, "gated"},         {ScreenRole, "screen"}, {IsActivateRole, "isActivate"},
            {ScheduleIdRole, "scheduleId"}, {DeviceRole, "device"}};
}
