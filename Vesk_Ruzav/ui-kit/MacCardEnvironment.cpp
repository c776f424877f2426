/*
 * Finds the close action that applies to a view by climbing from its item towards the root and
 * reading the attached objects met on the way. Presenters store callable actions in those objects,
 * and the climb is repeated for each question instead of being cached. The result records the
 * nearest card, the nearest system presentation and their relative position, from which the
 * dismiss methods choose what to run.
 */
#include "ui-kit/MacCardEnvironment.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QtDebug>

namespace {

QObject* parentOf(QObject* object)
{
    // The visual parent comes first because it can differ from the QObject parent; an item without
    // one continues through its owner.
    if (auto* item = qobject_cast<QQuickItem*>(object)) {
        if (QQuickItem* parentItem = item->parentItem())
            return parentItem;
    }
    return object->parent();
}

MacCardEnvironment* environmentOf(QObject* object)
{
    // Passing false looks up an existing attached object without creating one, so the climb does
    // not attach new objects to the ancestors it visits.
    return qobject_cast<MacCardEnvironment*>(qmlAttachedPropertiesObject<MacCardEnvironment>(object, false));
}

} // namespace

MacCardEnvironment::MacCardEnvironment(QObject* attachee)
    : QObject(attachee)
    , m_attachee(attachee)
{
    if (auto* item = qobject_cast<QQuickItem*>(attachee))
        connect(item, &QQuickItem::parentChanged, this, &MacCardEnvironment::placementChanged);
}

MacCardEnvironment* MacCardEnvironment::qmlAttachedProperties(QObject* object)
{
    return new MacCardEnvironment(object);
}

void MacCardEnvironment::setDismissKey(const QJSValue& action)
{
    m_dismissKey = action;
    emit dismissKeyChanged();
    emit placementChanged();
}

void MacCardEnvironment::setSystemDismiss(const QJSValue& action)
{
    m_systemDismiss = action;
    emit systemDismissChanged();
    emit placementChanged();
}

MacCardEnvironment::Placement MacCardEnvironment::placement() const
{
    Placement found;
    for (QObject* object = m_attachee; object; object = parentOf(object)) {
        MacCardEnvironment* environment = object == m_attachee ? const_cast<MacCardEnvironment*>(this)
                                                               : environmentOf(object);
        if (!environment)
            continue;
        // An unset or undefined action is not callable, so such an item does not count as a card.
        // The first callable one met is the nearest and is kept.
        if (!found.card && environment->m_dismissKey.isCallable()) {
            found.card = environment;
            continue;
        }
        if (environment->m_systemDismiss.isCallable()) {
            found.presentedHere = true;
            if (!found.system)
                found.system = environment;
            // With a sheet around the card, both flags end up true and the view is in the card.
            // With a sheet just between view and card, presentedHere is true and presentedAtCard
            // false, so macCardDismiss ends the sheet.
            if (found.card)
                found.presentedAtCard = true;
        }
    }
    return found;
}

bool MacCardEnvironment::isInCard() const
{
    const Placement where = placement();
    return where.card && where.presentedHere == where.presentedAtCard;
}

bool MacCardEnvironment::isPresented() const
{
    return placement().presentedHere;
}

void MacCardEnvironment::macCardDismiss()
{
    const Placement where = placement();
    if (where.card && where.presentedHere == where.presentedAtCard)
        run(where.card->m_dismissKey);
    else if (where.system)
        run(where.system->m_systemDismiss);
}

void MacCardEnvironment::dismiss()
{
    if (MacCardEnvironment* system = placement().system)
        run(system->m_systemDismiss);
}

// The action is taken by value and no member is used after the call, so it may destroy the object
// that stored it. A script exception comes back as an error value and is logged.
void MacCardEnvironment::run(QJSValue action)
{
    const QJSValue result = action.call();
    if (result.isError())
        qWarning().noquote() << "MacCardEnvironment: dismissing failed:" << result.toString();
}
