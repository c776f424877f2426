import QtQuick

// The welcome step: a greeting and the language choice. Reports "Get Started" once.
Item {
    objectName: "welcomeLanguageView"
    signal continueRequested()
}
