import QtQuick
import QtWebEngine
import Tollo

// The school's own sign-in page. Loaded only while the sign-in screen is
// shown, so the web engine never starts for a student who is signed in.
WebEngineView {
    id: view

    required property LoginScreenController controller

    objectName: "signInWebView"
    profile: SchoolWeb.profile
    settings.focusOnNavigationEnabled: true
    // Before the first paint the view shows the app's background, not white.
    backgroundColor: Theme.background

    // Every later load is the controller's (loadRequested), so a change of its
    // state never reloads the page by itself.
    Component.onCompleted: {
        url = controller.webUrl
        controller.viewReady = true
    }
    Component.onDestruction: controller.viewReady = false

    onCertificateError: function (error) {
        SchoolWeb.judge(error)
    }

    onLoadingChanged: function (info) {
        switch (info.status) {
        case WebEngineView.LoadStartedStatus:
            controller.loadStarted()
            break
        case WebEngineView.LoadFailedStatus:
            controller.loadFailedWith(info.errorCode)
            controller.loadStopped()
            break
        default:
            controller.loadStopped()
            break
        }
    }

    // The page's own process ended: the screen shows it as a page that failed to load.
    onRenderProcessTerminated: function (status, exitCode) {
        if (status !== WebEngineView.NormalTerminationStatus)
            controller.loadFailedWith(-1)
    }

    // No pop-up windows: the sign-in stays on this page.
    onNewWindowRequested: function (request) {}

    Connections {
        target: view.controller

        function onEvaluateRequested(id, script, worldId) {
            view.runJavaScript(script, worldId, function (result) {
                view.controller.scriptFinished(id, result)
            })
        }

        function onLoadRequested(url) {
            if (view.url.toString() === url.toString())
                view.reload()
            else
                view.url = url
        }
    }
}
