#pragma once

#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// How a view closes whatever presents it, attached to any item as MacCardEnvironment.
//
// Two kinds of places present content: a card layer (MacCardLayer sets `dismissKey` to the card's close
// action) and a system presentation (a pushed screen or a sheet: its presenter sets `systemDismiss` on
// the item that holds the content). A view asks from where it sits:
//   MacCardEnvironment.macCardDismiss()  closes the card the view is in; inside a sheet opened from
//                                        within a card it closes the sheet; outside any card it is the
//                                        system dismiss;
//   MacCardEnvironment.dismiss()         the system dismiss: the nearest system presentation.
// The view's place is found by walking up the item parents when asked, so an action always reaches
// the presenter the view sits in at that moment.
class MacCardEnvironment : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("MacCardEnvironment is used as an attached property")
    QML_ATTACHED(MacCardEnvironment)
    // Set by a card layer: its close action.
    Q_PROPERTY(QJSValue dismissKey READ dismissKey WRITE setDismissKey NOTIFY dismissKeyChanged)
    // Set by a system presentation: the action that ends it.
    Q_PROPERTY(QJSValue systemDismiss READ systemDismiss WRITE setSystemDismiss NOTIFY systemDismissChanged)
    // The attachee is shown in a card, not in a system presentation opened from within one.
    Q_PROPERTY(bool isInCard READ isInCard NOTIFY placementChanged)

public:
    explicit MacCardEnvironment(QObject* attachee = nullptr);
    static MacCardEnvironment* qmlAttachedProperties(QObject* object);

    QJSValue dismissKey() const { return m_dismissKey; }
    void setDismissKey(const QJSValue& action);
    QJSValue systemDismiss() const { return m_systemDismiss; }
    void setSystemDismiss(const QJSValue& action);

    bool isInCard() const;
    // The system presentation flag where the attachee sits: some ancestor is a system presentation.
    bool isPresented() const;

    Q_INVOKABLE void macCardDismiss();
    Q_INVOKABLE void dismiss();

signals:
    void dismissKeyChanged();
    void systemDismissChanged();
    void placementChanged();

private:
    struct Placement {
        MacCardEnvironment* card = nullptr;   // nearest card layer
        MacCardEnvironment* system = nullptr; // nearest system presentation
        bool presentedHere = false;           // a system presentation anywhere above the attachee
        bool presentedAtCard = false;         // a system presentation above the card layer
    };
    Placement placement() const;
    static void run(QJSValue action);

    QPointer<QObject> m_attachee;
    QJSValue m_dismissKey;
    QJSValue m_systemDismiss;
};
