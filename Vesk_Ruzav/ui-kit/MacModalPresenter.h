#pragma once

#include <QAbstractListModel>
#include <QJSValue>
#include <QList>
#include <QPointer>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QJSEngine;
class QQmlEngine;

// The one stack of in-window cards. Each card has an identifier; presenting under an identifier
// replaces that card and puts it on top, presenting nothing under it removes it. MacModalHost draws the
// stack (first entry at the bottom); MacCardCover and MacCardItemCover present through it, and a screen
// may present a card of its own under a fixed identifier.
//
// As a list model it has the roles cardId (upper-case UUID text) and view (the card layer: a Component
// the host instantiates). GUI thread only.
class MacModalPresenter : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int count READ count NOTIFY cardsChanged)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY cardsChanged)
    // The identifier of the top card; empty when there is none.
    Q_PROPERTY(QString topCardId READ topCardId NOTIFY cardsChanged)

public:
    struct Entry {
        QUuid id;
        QPointer<QObject> view;
        // Closes this card when a parent unlock ends; empty when it stays.
        std::function<void()> endsWithParentMode;
    };

    enum Role { CardIdRole = Qt::UserRole + 1, ViewRole };

    // `isParentUnlocked` answers whether a parent holds an unlock of this child's Mac right now (the
    // composition root asks the shared DeviceRoleState).
    explicit MacModalPresenter(std::function<bool()> isParentUnlocked, QObject* parent = nullptr);

    // The composition root's instance (nullptr until it installs one).
    static MacModalPresenter* shared();
    static void setShared(MacModalPresenter* instance);
    // The QML singleton: the shared instance.
    static MacModalPresenter* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    const QList<Entry>& cards() const { return m_cards; }
    int count() const { return int(m_cards.size()); }
    bool isEmpty() const { return m_cards.isEmpty(); }
    QString topCardId() const;

    // Removes the card `id`; then, when a view is given, puts it on top. `endsWithParentMode` is kept
    // only while a parent unlock is held at this moment.
    void present(const QUuid& id, QObject* view, std::function<void()> endsWithParentMode = {});
    // The same from QML: `id` is UUID text, `endsWithParentMode` a function or nothing.
    Q_INVOKABLE void present(const QString& id, QObject* view, const QJSValue& endsWithParentMode = QJSValue());
    // Runs the parent-mode action of every card, top first, as the stack stood when called. It removes
    // nothing itself: each action closes its own card.
    Q_INVOKABLE void endParentMode();
    // A new card identifier, as UUID text.
    Q_INVOKABLE QString newCardId() const;

    static QString idText(const QUuid& id);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void cardsChanged();

private:
    std::function<bool()> m_isParentUnlocked;
    QList<Entry> m_cards;
};
