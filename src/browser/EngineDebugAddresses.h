#pragma once

class QUrl;

// Whether the engine would take `url` as one of Chromium's debug commands
// rather than a page: the addresses that crash, hang or kill its processes
// (the browser's own among them), exhaust its memory, or quit or restart
// it. Every spelling the engine folds onto one counts: any case, a trailing
// slash or dot, escapes, full-width letters, the "about:" alias and any
// number of "view-source:" wrappers.
bool isEngineDebugAddress(const QUrl& url);
