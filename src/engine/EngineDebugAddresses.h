#pragma once

class QUrl;

// Whether the engine would take `url` as one of Chromium's debug commands
// rather than a page: the addresses that crash, hang or kill its processes
// (the browser's own among them), exhaust its memory, or quit or restart
// it. Every spelling the engine folds onto one counts: any case, a trailing
// slash, no slashes, a user name, escapes, full-width letters. The "about:"
// aliases and "view-source:" wrappers count as well, though this engine
// was not seen to act on them: another version may.
bool isEngineDebugAddress(const QUrl& url);
