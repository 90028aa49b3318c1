import QtQuick
import QtWebEngine
import Tollo

// One page of the school's website, signed in through the shared session.
// Only school pages open here; other https sites and mail addresses go to the
// system's programs, everything else is blocked.
WebEngineView {
    id: view

    property url startUrl

    profile: SchoolWeb.profile
    objectName: "schoolWebView"
    url: startUrl

    onCertificateError: function (error) {
        SchoolWeb.judge(error)
    }

    onNavigationRequested: function (request) {
        if (request.isMainFrame) {
            if (!WebNavigation.follow(request.url))
                request.action = WebEngineNavigationRequest.IgnoreRequest
        } else if (!WebNavigation.allowsFrame(request.url)) {
            // An embedded frame never opens anything outside.
            request.action = WebEngineNavigationRequest.IgnoreRequest
        }
    }

    onNewWindowRequested: function (request) {
        if (WebNavigation.follow(request.requestedUrl))
            view.url = request.requestedUrl
    }
}
