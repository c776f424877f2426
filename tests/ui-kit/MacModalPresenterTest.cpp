#include "ui-kit/MacModalPresenter.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

QList<QUuid> ids(const MacModalPresenter& presenter)
{
    QList<QUuid> list;
    for (const MacModalPresenter::Entry& entry : presenter.cards())
        list << entry.id;
    return list;
}

} // namespace

class MacModalPresenterTest : public ::testing::Test {
protected:
    bool parentUnlocked = false;
    MacModalPresenter presenter{[this] { return parentUnlocked; }};
    QObject viewA;
    QObject viewB;
    QObject viewC;
    const QUuid a = QUuid::createUuid();
    const QUuid b = QUuid::createUuid();
    const QUuid c = QUuid::createUuid();
};

TEST_F(MacModalPresenterTest, StacksReplacesAndRemovesByIdentifier)
{
    QSignalSpy changes(&presenter, &MacModalPresenter::cardsChanged);
    presenter.present(a, &viewA);
    presenter.present(b, &viewB);
    presenter.present(c, &viewC);
    EXPECT_EQ(ids(presenter), (QList<QUuid>{a, b, c}));
    EXPECT_EQ(presenter.topCardId(), MacModalPresenter::idText(c));

    // Presenting again under one identifier leaves one entry, on top, with the new view.
    presenter.present(a, &viewC);
    EXPECT_EQ(ids(presenter), (QList<QUuid>{b, c, a}));
    EXPECT_EQ(presenter.cards().last().view, &viewC);

    // Closing the lower card leaves the upper ones in place; an unknown identifier changes nothing.
    presenter.present(b, nullptr);
    EXPECT_EQ(ids(presenter), (QList<QUuid>{c, a}));
    const qsizetype before = changes.count();
    presenter.present(QUuid::createUuid(), nullptr);
    EXPECT_EQ(changes.count(), before);
    EXPECT_EQ(ids(presenter), (QList<QUuid>{c, a}));

    // The model rows follow the stack.
    ASSERT_EQ(presenter.rowCount(), 2);
    EXPECT_EQ(presenter.data(presenter.index(1), MacModalPresenter::CardIdRole).toString(),
              MacModalPresenter::idText(a));
    EXPECT_EQ(presenter.data(presenter.index(0), MacModalPresenter::ViewRole).value<QObject*>(), &viewC);
}

TEST_F(MacModalPresenterTest, EndParentModeClosesOnlyCardsPresentedDuringTheUnlock)
{
    QList<QUuid> closed;
    const auto closer = [&](QUuid id) {
        return [&, id] {
            closed << id;
            presenter.present(id, nullptr);
        };
    };

    presenter.present(a, &viewA, closer(a)); // before the unlock
    parentUnlocked = true;
    presenter.present(b, &viewB, closer(b));
    presenter.present(c, &viewC, closer(c));
    presenter.present(QUuid::createUuid(), &viewA); // not interactively dismissible: no action

    presenter.endParentMode();
    EXPECT_EQ(closed, (QList<QUuid>{c, b}));
    EXPECT_EQ(presenter.count(), 2);
    EXPECT_EQ(presenter.cards().first().id, a);

    // A card re-presented after the unlock ended no longer ends with it.
    parentUnlocked = false;
    presenter.present(a, &viewA, closer(a));
    closed.clear();
    presenter.endParentMode();
    EXPECT_TRUE(closed.isEmpty());
}
