import QtQuick
import VeskRuzav.UiKit
import VeskRuzav.BlockerHome

// The one-line caption of a row: what it blocks, from its application and website counts, or what an
// organisation's allow-only list leaves open (`allowed`: a number, or undefined on every other row).
Text {
    id: root

    property int apps: 0
    property int sites: 0
    property var allowed: undefined

    textFormat: Text.PlainText
    elide: Text.ElideRight
    maximumLineCount: 1
    font.pixelSize: 12
    font.weight: Font.Medium
    color: Theme.primaryLabel
    opacity: 0.6
    text: SessionMetaCaption.pieces(apps, sites, allowed)
              .map(piece => piece.count < 0 ? qsTrId(piece.key)
                                            : qsTrId(piece.key).replace("%lld", Theme.count(piece.count)))
              .join(" \u00B7 ")
}
