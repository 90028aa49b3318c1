pragma Singleton
import QtQuick
import Tollo

QtObject {
    // Opens one page of the school's website over the current screen. Any
    // address that is not the school's opens nothing. Returns the new page.
    function push(stack, title, url) {
        if (!stack || !WebNavigation.canOpen(url))
            return null
        return stack.push(Qt.resolvedUrl("WebPage.qml"), { pageTitle: title, url: url })
    }
}
