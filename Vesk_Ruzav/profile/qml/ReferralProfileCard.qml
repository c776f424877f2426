import QtQuick
import VeskRuzav.Profile

// The profile's referral card: a placeholder while nothing is known, the invitation to join, or the
// account's code (which opens the referral programme: `openProgramRequested`). It starts from the cached
// record and asks afresh each time it is shown.
Item {
    id: root

    objectName: "referralProfileCard"
    // The card's model; the environment installed for the profile.
    readonly property ReferralCardModel model: cardModel

    signal openProgramRequested()

    implicitWidth: 560
    implicitHeight: shown ? shown.implicitHeight : 0
    readonly property Item shown: cardModel.state === "active" ? active
                                 : (cardModel.state === "loading" ? loading : join)

    ReferralCardModel { id: cardModel }

    onVisibleChanged: if (visible) cardModel.load()
    Component.onCompleted: if (visible) cardModel.load()

    LoadingReferralCard {
        id: loading
        width: parent.width
        visible: root.shown === loading
    }
    JoinReferralCard {
        id: join
        width: parent.width
        visible: root.shown === join
        onJoin: cardModel.join()
    }
    ActiveReferralCard {
        id: active
        width: parent.width
        height: implicitHeight
        visible: root.shown === active
        model: cardModel
        onOpenProgram: root.openProgramRequested()
    }
}
