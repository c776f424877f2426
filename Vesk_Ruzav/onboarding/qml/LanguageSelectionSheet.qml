import QtQuick

// The language sheet: the twelve interface languages; `selected(code)` after a choice, `closed()` when it
// goes away (its presenter removes it).
Item {
    objectName: "languageSelectionSheet"
    signal selected(string code)
    signal closed()
}
