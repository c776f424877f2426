import QtQuick
import VeskRuzav.BlockEditor as BlockEditor

// The detail of one block session. It draws its own header.
BlockEditor.ActiveSessionDetailView {
    objectName: "activeSessionDetailView"
    property bool drawsOwnBack: true
    property string symbol: "hand.raised"
    // Editing opens the block editor on this session.
    editorCard: Component {
        BlockEditor.BlockEditorSheet { }
    }
}
