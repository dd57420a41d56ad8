#pragma once

class QWebEnginePage;

// What a page may do beyond showing itself, as people expect of a browser:
// go full screen, show PDF documents, copy to the clipboard.
void enablePageFeatures(QWebEnginePage* page);
