import QtQuick
import VeskRuzav.UiKit
import VeskRuzav.Onboarding

// The first run: one step view at a time, as the flow decides. Each view only reports that it is done;
// its report goes to the flow with the step it belongs to, so a view on its way out moves nothing. Every
// step but the welcome step enters from the trailing edge and leaves towards it (0.3 s, ease in and
// out). `finished()` once the flow has ended the run (the shell then shows the main content).
Rectangle {
    id: root
    objectName: "onboardingView"

    // The application's name (kept for the shell's title; the steps name it themselves).
    property string displayName: ""
    signal finished()

    readonly property alias flow: flow
    // The step view on screen.
    property Item currentView: null
    // The step whose view is on screen.
    property string shownStep: ""
    readonly property int transitionDuration: 300

    color: Theme.palette(root).appBackground
    clip: true

    OnboardingFlow {
        id: flow
        onStepChanged: root.show(flow.step, true)
        onFinished: root.finished()
    }

    Component.onCompleted: {
        flow.appear()
        show(flow.step, false)
    }

    function componentFor(step) {
        switch (step) {
        case "welcome_language": return welcomeStep
        case "device_role": return roleStep
        case "daily_average": return questionsStep
        case "loading_report": return loadingStep
        case "analysis_report": return flow.screenTime !== "" && flow.ageGroup !== "" ? reportStep : emptyStep
        case "good_news": return flow.screenTime !== "" && flow.ageGroup !== "" ? goodNewsStep : emptyStep
        case "screen_time": return screenTimeStep
        case "notification": return notificationStep
        case "safe_internet": return safeInternetStep
        case "uninstall_protection": return uninstallStep
        case "vpn_tor_block": return vpnStep
        }
        return emptyStep
    }

    // The trailing edge's offset: the right in left-to-right layouts, the left in right-to-left ones.
    function trailingOffset() {
        return LayoutMirroring.enabled ? -root.width : root.width
    }

    // A step asked for while a view is being made (its creation can report at once) waits until this
    // showing is done; only the latest such step is shown then.
    property bool showing: false
    property string pendingStep: ""

    function show(step, animated) {
        if (showing) {
            pendingStep = step
            return
        }
        showing = true
        place(step, animated)
        while (pendingStep !== "") {
            const next = pendingStep
            pendingStep = ""
            if (next !== shownStep)
                place(next, true)
        }
        showing = false
    }

    function place(step, animated) {
        const previous = currentView
        const previousStep = shownStep
        const item = componentFor(step).createObject(stage, {width: root.width, height: root.height})
        currentView = item
        shownStep = step
        const moves = animated && step !== "welcome_language"
        if (previous) {
            previous.enabled = false
            if (animated && previousStep !== "welcome_language") {
                const out = slide.createObject(root, {target: previous, from: 0, to: trailingOffset()})
                out.finished.connect(function () { previous.destroy(); out.destroy() })
                out.start()
            } else {
                previous.destroy()
            }
        }
        if (moves) {
            item.x = trailingOffset()
            const entering = slide.createObject(root, {target: item, from: trailingOffset(), to: 0})
            entering.finished.connect(function () { entering.destroy() })
            entering.start()
        }
    }

    Item {
        id: stage
        objectName: "onboardingStage"
        anchors.fill: parent
        onWidthChanged: if (root.currentView) root.currentView.width = width
        onHeightChanged: if (root.currentView) root.currentView.height = height
    }

    Component {
        id: slide
        NumberAnimation { property: "x"; duration: root.transitionDuration; easing.type: Easing.InOutQuad }
    }

    Component { id: emptyStep; Item {} }
    Component {
        id: welcomeStep
        WelcomeLanguageViewV2 { onContinueRequested: flow.stepAfterWelcome() }
    }
    Component {
        id: roleStep
        DeviceRoleChooserView {
            id: chooserView
            // A role the flow does not take leaves the chooser ready for another try.
            onChosen: (role) => {
                if (!flow.roleChosen(role))
                    chooserView.model.reportRefused()
            }
        }
    }
    Component {
        id: questionsStep
        ScreenTimeAndAgeView { onCompleted: (screenTime, ageGroup) => flow.screenTimeAnswered(screenTime, ageGroup) }
    }
    Component {
        id: loadingStep
        ScreenTimeLoadingView { onCompleted: flow.loadingFinished() }
    }
    Component {
        id: reportStep
        ScreenTimeReportView {
            screenTime: flow.screenTime
            ageGroup: flow.ageGroup
            onContinueRequested: flow.reportContinued()
        }
    }
    Component {
        id: goodNewsStep
        ScreenTimeGoodNewsView {
            screenTime: flow.screenTime
            ageGroup: flow.ageGroup
            onContinueRequested: flow.stepFinished("good_news")
        }
    }
    Component {
        id: screenTimeStep
        ScreenTimePermissionView { onCompleted: flow.stepFinished("screen_time") }
    }
    Component {
        id: notificationStep
        NotificationPermissionView {
            requiresSetup: flow.requiresSetup
            onCompleted: flow.stepFinished("notification")
        }
    }
    Component {
        id: safeInternetStep
        SafeInternetOnboardingView {
            requiresSetup: flow.requiresSetup
            onCompleted: (safeInternetOn) => flow.safeInternetFinished(safeInternetOn)
        }
    }
    Component {
        id: uninstallStep
        UninstallProtectionPermissionView { onCompleted: flow.stepFinished("uninstall_protection") }
    }
    Component {
        id: vpnStep
        VpnTorBlockOnboardingView { onCompleted: flow.stepFinished("vpn_tor_block") }
    }
}
