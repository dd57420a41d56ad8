#include "engine/WebEngineFeatures.h"

#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

namespace {

// The engine lets a page copy whenever it may write to the clipboard at
// all; a page may only copy in answer to the user's click or key, as in
// Chromium, whose own rule the wrapped command follows (transient user
// activation).
const char kCopyNeedsTheUser[] = R"(
(function() {
    const run = Document.prototype.execCommand;
    Document.prototype.execCommand = function(command, ...rest) {
        const name = String(command).toLowerCase();
        if ((name === 'copy' || name === 'cut') && !navigator.userActivation.isActive)
            return false;
        return run.call(this, command, ...rest);
    };
})();
)";

} // namespace

void enablePageFeatures(QWebEnginePage* page) {
    QWebEngineSettings* settings = page->settings();
    // Each request still needs the user's click or key in the page.
    settings->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, true);
    // The PDF viewer is a plug-in of the engine's; where the engine was
    // built without it, a PDF document stays a download.
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, true);
    settings->setAttribute(QWebEngineSettings::PdfViewerEnabled, true);
    // Writing only, which navigator.clipboard.writeText needs; reading the
    // clipboard is the user's own paste.
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, true);
    settings->setAttribute(QWebEngineSettings::JavascriptCanPaste, false);

    QWebEngineScript copyRule;
    copyRule.setName(QStringLiteral("skyloft-copy-needs-the-user"));
    copyRule.setSourceCode(QString::fromLatin1(kCopyNeedsTheUser));
    copyRule.setInjectionPoint(QWebEngineScript::DocumentCreation);
    copyRule.setWorldId(QWebEngineScript::MainWorld);
    copyRule.setRunsOnSubFrames(true);
    page->scripts().insert(copyRule);
}
