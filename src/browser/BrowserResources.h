#pragma once

// The browser's pictures and built-in pages are compiled into the program
// library; a static library drops them unless something refers to them.
void ensureBrowserResources();
