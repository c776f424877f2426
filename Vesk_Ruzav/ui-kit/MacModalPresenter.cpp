/*
 * Keeps the open cards as a list model whose last row is the top card. Both present overloads end
 * in the same remove-then-append path, which reports row changes to attached views and then emits
 * cardsChanged once. Closing actions tied to parent mode are stored with their cards and run
 * together by endParentMode. One instance is shared between C++ and QML through a guarded pointer.
 */
#include "ui-kit/MacModalPresenter.h"

#include <QJSEngine>
#include <QtDebug>

namespace {

QPointer<MacModalPresenter>& sharedMacModalPresenter()
{
    // QPointer resets itself when the presenter is destroyed, so shared() then returns nullptr
    // instead of a dangling pointer.
    static QPointer<MacModalPresenter> instance;
    return instance;
}

} // namespace

MacModalPresenter::MacModalPresenter(std::function<bool()> isParentUnlocked, QObject* parent)
    : QAbstractListModel(parent)
    , m_isParentUnlocked(std::move(isParentUnlocked))
{
}

MacModalPresenter* MacModalPresenter::shared()
{
    return sharedMacModalPresenter();
}

void MacModalPresenter::setShared(MacModalPresenter* instance)
{
    sharedMacModalPresenter() = instance;
}

MacModalPresenter* MacModalPresenter::create(QQmlEngine*, QJSEngine*)
{
    MacModalPresenter* presenter = shared();
    // C++ ownership keeps the QML engine from deleting an instance that it did not create.
    if (presenter)
        QJSEngine::setObjectOwnership(presenter, QJSEngine::CppOwnership);
    return presenter;
}

QString MacModalPresenter::topCardId() const
{
    return m_cards.isEmpty() ? QString() : idText(m_cards.last().id);
}

void MacModalPresenter::present(const QUuid& id, QObject* view, std::function<void()> endsWithParentMode)
{
    bool changed = false;
    // Walking from the end keeps the rows still to be visited unchanged after a removal.
    for (qsizetype row = m_cards.size() - 1; row >= 0; --row) {
        if (m_cards.at(row).id != id)
            continue;
        beginRemoveRows(QModelIndex(), int(row), int(row));
        m_cards.removeAt(row);
        endRemoveRows();
        changed = true;
    }

    if (view) {
        // The unlock is judged once, at presentation. Without a held unlock, or without a
        // predicate to ask, the action is dropped and the card stays when parent mode ends.
        if (endsWithParentMode && !(m_isParentUnlocked && m_isParentUnlocked()))
            endsWithParentMode = nullptr;
        // The row is taken after the removal: with cards A, B, C, presenting B again removes row 1
        // and inserts at row 2, giving A, C, B.
        const int row = int(m_cards.size());
        beginInsertRows(QModelIndex(), row, row);
        m_cards.append(Entry{id, view, std::move(endsWithParentMode)});
        endInsertRows();
        changed = true;
    }

    if (changed)
        emit cardsChanged();
}

void MacModalPresenter::present(const QString& id, QObject* view, const QJSValue& endsWithParentMode)
{
    const QUuid uuid = QUuid::fromString(id);
    // Malformed text parses to the null UUID, so it is refused here before the stack is touched,
    // as is the null UUID itself.
    if (uuid.isNull()) {
        qWarning().noquote() << "MacModalPresenter: not a card identifier:" << id;
        return;
    }
    std::function<void()> action;
    if (endsWithParentMode.isCallable()) {
        action = [function = endsWithParentMode]() mutable {
            const QJSValue result = function.call();
            if (result.isError())
                qWarning().noquote() << "MacModalPresenter: closing a card failed:" << result.toString();
        };
    }
    present(uuid, view, std::move(action));
}

void MacModalPresenter::endParentMode()
{
    // The actions are copied first because running one may remove cards from m_cards. The copy
    // also keeps an action alive while its own entry is being erased.
    QList<std::function<void()>> actions;
    for (qsizetype row = m_cards.size() - 1; row >= 0; --row) {
        if (m_cards.at(row).endsWithParentMode)
            actions << m_cards.at(row).endsWithParentMode;
    }
    for (const std::function<void()>& action : std::as_const(actions))
        action();
}

QString MacModalPresenter::newCardId() const
{
    return idText(QUuid::createUuid());
}

QString MacModalPresenter::idText(const QUuid& id)
{
    // topCardId, newCardId and the cardId role share this form, so their strings can be compared
    // directly in QML.
    return id.toString(QUuid::WithoutBraces).toUpper();
}

int MacModalPresenter::rowCount(const QModelIndex& parent) const
{
    // A flat list has no children, so a valid parent has zero rows.
    return parent.isValid() ? 0 : int(m_cards.size());
}

QVariant MacModalPresenter::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_cards.size())
        return {};
    const Entry& entry = m_cards.at(index.row());
    switch (role) {
    case CardIdRole:
        return idText(entry.id);
    case ViewRole:
        // The entry does not own its view: once the view is destroyed, the row remains and this
        // role gives a null object.
        return QVariant::fromValue(entry.view.data());
    default:
        return {};
    }
}

QHash<int, QByteArray> MacModalPresenter::roleNames() const
{
    return {{CardIdRole, "cardId"}, {ViewRole, "view"}};
}
