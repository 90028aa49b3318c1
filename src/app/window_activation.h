#pragma once

class QString;
class QWindow;

// A window brought forward for a launcher, a later start or a clicked note
// takes the focus with the desktop's token for that request, where window
// managers that prevent focus stealing ask for one: on Wayland the
// activation token (Qt's own activation reads it), on X11 the startup id,
// whose time shows the window manager that the student asked just now and
// whose launch feedback (the busy cursor) ends here.
namespace WindowActivation {

// After Qt's raise() and requestActivate(); `token` may be empty.
void apply(QWindow *window, const QString &token);

// The time an X11 startup id carries ("..._TIME<n>"), 0 when none.
unsigned int timeOfStartupId(const QString &token);

} // namespace WindowActivation
