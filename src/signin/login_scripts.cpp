/*
 * Builds the JavaScript sources run in the school page from raw-string templates. Placeholders
 * (__ORIGIN__, __EMAIL__, __TOKENS__) are replaced with JSON-escaped string literals, so inserted
 * text can never end a string or add code. Each script compares location.origin with originText
 * before reading or changing anything. The answers are plain strings or JSON texts that the
 * callers parse.
 */
#include "login_scripts.h"

#include "json.h"

namespace LoginScripts {

namespace {

// A JavaScript string literal; JSON's escaping is valid JavaScript and also
// covers control characters.
QString jsString(const QString &text)
{
    // Example: the text a"b becomes the literal "a\"b", quotes included.
    return QString::fromUtf8(JsonUtil::dump(Json(JsonUtil::str(text))));
}

QString withOrigin(QString script, const QUrl &origin)
{
    // Every occurrence is replaced, so a template may name the origin more than once.
    return script.replace(QStringLiteral("__ORIGIN__"), jsString(originText(origin)));
}

} // namespace

QString originText(const QUrl &origin)
{
    QString text = origin.scheme().toLower() + QStringLiteral("://") + origin.host().toLower();
    const int port = origin.port(443);
    if (port != 443)
        text += QLatin1Char(':') + QString::number(port);
    return text;
}

QString probeJs(const QUrl &origin)
{
    // The token is read before the input checks and is reported whatever they find.
    // requiresUserInput stays true on any other origin. Enabled, visible fields other than hidden,
    // button or submit inputs count as input, as do a visible iframe, dialog or data-sitekey
    // element.
    return withOrigin(QStringLiteral(R"JS((function () {
  var result = {href: String(location.href), token: null, requiresUserInput: true};
  if (location.origin !== __ORIGIN__) return JSON.stringify(result);
  try {
    var stored = window.localStorage.getItem("access_token");
    result.token = typeof stored === "string" ? stored : null;
  } catch (e) {}
  function visible(el) {
    var style = window.getComputedStyle(el);
    return style.visibility !== "hidden" && style.display !== "none" && el.getClientRects().length > 0;
  }
  var needsInput = false;
  var fields = document.querySelectorAll('input,textarea,select,[contenteditable="true"],[role="textbox"]');
  for (var i = 0; i < fields.length && !needsInput; i++) {
    var el = fields[i];
    var type = String(el.type || el.getAttribute("type") || "").toLowerCase();
    if (el.disabled || el.readOnly) continue;
    if (type === "hidden" || type === "button" || type === "submit") continue;
    if (visible(el)) needsInput = true;
  }
  var blockers = document.querySelectorAll('iframe,[role="dialog"],[data-sitekey]');
  for (var j = 0; j < blockers.length && !needsInput; j++) {
    if (visible(blockers[j])) needsInput = true;
  }
  result.requiresUserInput = needsInput;
  return JSON.stringify(result);
})())JS"), origin);
}

QString tokenJs(const QUrl &origin)
{
    // Any exception from reading storage is answered as null, like a missing token.
    return withOrigin(QStringLiteral(R"JS((function () {
  if (location.origin !== __ORIGIN__) return JSON.stringify(null);
  try {
    var stored = window.localStorage.getItem("access_token");
    return JSON.stringify(typeof stored === "string" ? stored : null);
  } catch (e) {
    return JSON.stringify(null);
  }
})())JS"), origin);
}

QString fillJs(const QString &email, const QUrl &origin)
{
    // Pick order: the first visible input whose hint words (type, name, id, placeholder,
    // autocomplete, aria-label, formcontrolname, label text) contain mail, username or login. If
    // none, the page is a code step when its text or any field looks like code entry. Otherwise a
    // lone candidate is used. A field that already has a value is left alone. The value goes
    // through the prototype's setter when available, then bubbling input and change events are
    // dispatched.
    QString script = withOrigin(QStringLiteral(R"JS((function () {
  var email = __EMAIL__;
  if (location.origin !== __ORIGIN__) return "elsewhere";
  var text = String(document.body ? document.body.innerText : "").toLowerCase();
  var codeWords = ["one-time", "one time", "verification code", "enter the code", "we sent", "we have sent", "kod jednorazow"];
  var codeish = codeWords.some(function (w) { return text.indexOf(w) >= 0; });
  function visible(el) { return el.offsetParent !== null || el.getClientRects().length > 0; }
  var skipped = ["password", "hidden", "checkbox", "radio", "submit", "button"];
  var candidates = Array.prototype.filter.call(document.querySelectorAll("input"), function (el) {
    return visible(el) && skipped.indexOf(String(el.type || "").toLowerCase()) < 0;
  });
  if (candidates.length === 0) return "notfound";
  function hint(el) {
    var parts = [el.type, el.name, el.id, el.placeholder,
                 el.getAttribute("autocomplete"), el.getAttribute("aria-label"), el.getAttribute("formcontrolname")];
    if (el.id) {
      var labels = document.querySelectorAll("label[for]");
      for (var i = 0; i < labels.length; i++) {
        if (labels[i].getAttribute("for") === el.id) parts.push(labels[i].innerText);
      }
    }
    var enclosing = el.closest("label");
    if (enclosing) parts.push(enclosing.innerText);
    return parts.filter(function (p) { return p; }).join(" ").toLowerCase();
  }
  function has(h, words) { return words.some(function (w) { return h.indexOf(w) >= 0; }); }
  var target = null;
  for (var i = 0; i < candidates.length && !target; i++) {
    if (has(hint(candidates[i]), ["mail", "username", "login"])) target = candidates[i];
  }
  if (!target) {
    if (codeish) return "code-step";
    if (candidates.some(function (el) { return has(hint(el), ["code", "otp", "kod", "token"]); })) return "code-step";
    if (candidates.length === 1) target = candidates[0];
  }
  if (!target) return "notfound";
  if (target.value) return "already";
  var setter = null;
  try { setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set; } catch (e) {}
  if (setter) setter.call(target, email); else target.value = email;
  target.dispatchEvent(new Event("input", {bubbles: true}));
  target.dispatchEvent(new Event("change", {bubbles: true}));
  return "filled";
})())JS"), origin);
    // The e-mail goes in last, so text inside the address is never taken as a placeholder.
    return script.replace(QStringLiteral("__EMAIL__"), jsString(email));
}

QString submitJs(const QUrl &origin)
{
    // Code-step text is checked first. Then the first visible enabled button labelled like a
    // sign-in is taken, else the only submit button, else the only button. Example: two plain
    // buttons and no submit gives "nobtn".
    return withOrigin(QStringLiteral(R"JS((function () {
  if (location.origin !== __ORIGIN__) return "elsewhere";
  var text = String(document.body ? document.body.innerText : "").toLowerCase();
  if (["one-time", "verification code", "enter the code", "we sent", "we have sent"].some(function (w) { return text.indexOf(w) >= 0; }))
    return "code-step";
  function visible(el) { return el.offsetParent !== null || el.getClientRects().length > 0; }
  var buttons = Array.prototype.filter.call(document.querySelectorAll("button,input[type=submit]"), function (el) {
    return visible(el) && !el.disabled;
  });
  function label(el) {
    return ((el.innerText || el.value || "") + " " + (el.getAttribute("aria-label") || "")).toLowerCase();
  }
  var pick = null;
  for (var i = 0; i < buttons.length && !pick; i++) {
    var l = label(buttons[i]);
    if (["log in", "login", "sign in", "zaloguj"].some(function (w) { return l.indexOf(w) >= 0; })) pick = buttons[i];
  }
  if (!pick) {
    var submits = buttons.filter(function (el) { return String(el.type || "").toLowerCase() === "submit"; });
    if (submits.length === 1) pick = submits[0];
    else if (buttons.length === 1) pick = buttons[0];
  }
  if (!pick) return "nobtn";
  pick.click();
  return "clicked";
})())JS"), origin);
}

// window.__tolloCleared is set to "clearing" before any promise settles. It becomes "cleared" only
// when every job resolves and localStorage is empty, and "failed" on any rejection. An
// InvalidStateError from service workers counts as done.
QString clearStorageJs(const QUrl &origin)
{
    // Local and session storage go at once; IndexedDB, cache storage and
    // service workers only answer later, so the outcome is left in this
    // script world for clearStateJs to read.
    return withOrigin(QStringLiteral(R"JS((function () {
  if (location.origin !== __ORIGIN__) return "elsewhere";
  try { window.localStorage.clear(); } catch (e) {}
  try { window.sessionStorage.clear(); } catch (e) {}
  function each(list, drop) { return Promise.all(list.map(drop)); }
  var jobs = [];
  try {
    jobs.push(indexedDB.databases().then(function (dbs) {
      return each(dbs, function (db) {
        return new Promise(function (done, fail) {
          var request = indexedDB.deleteDatabase(db.name);
          request.onsuccess = function () { done(); };
          request.onerror = function () { fail(); };
        });
      });
    }));
  } catch (e) { jobs.push(Promise.reject(e)); }
  if (window.caches)
    jobs.push(caches.keys().then(function (keys) { return each(keys, function (k) { return caches.delete(k); }); }));
  // A document made from text (this blank page) may not reach the
  // registrations; workers keep no token of their own, their caches and
  // databases go above.
  if (navigator.serviceWorker)
    jobs.push(navigator.serviceWorker.getRegistrations().then(function (all) {
      return each(all, function (r) { return r.unregister(); });
    }, function (e) { if (!e || e.name !== "InvalidStateError") throw e; }));
  window.__tolloCleared = "clearing";
  Promise.all(jobs).then(function () {
    window.__tolloCleared = window.localStorage.length === 0 ? "cleared" : "failed";
  }, function () { window.__tolloCleared = "failed"; });
  return "clearing";
})())JS"), origin);
}

QString clearStateJs()
{
    // Gives "" when clearStorageJs never ran in this world; callers treat that as neither clearing
    // nor cleared.
    return QStringLiteral("String(window.__tolloCleared || '')");
}

QString forgetTokensJs(const QStringList &tokens, const QUrl &origin)
{
    // Each token becomes its own literal. An empty list gives [], which matches nothing, so the
    // answer is "kept".
    QStringList literals;
    for (const QString &t : tokens)
        literals << jsString(t);
    QString script = withOrigin(QStringLiteral(R"JS((function () {
  if (location.origin !== __ORIGIN__) return "elsewhere";
  try {
    var stored = window.localStorage.getItem("access_token");
    if (typeof stored !== "string" || [__TOKENS__].indexOf(stored.trim()) < 0) return "kept";
    window.localStorage.removeItem("access_token");
    return "forgotten";
  } catch (e) {
    return "failed";
  }
})())JS"), origin);
    // The tokens go in last, so their text is never read as a placeholder.
    return script.replace(QStringLiteral("__TOKENS__"), literals.join(QLatin1Char(',')));
}

} // namespace LoginScripts
