// The framework's texts on Windows: read from the string resources of the
// resource module when they are needed, as the framework loads them, so an
// edited or translated resource shows.
#pragma once

#include <string>

#include "ui/afx_types.h"

// The module whose resources are read: the program's own unless set.
void AfxSetResourceHandle(HINSTANCE module);
HINSTANCE AfxGetResourceHandle();

// String `id` of the resource module, in UTF-8; false when it has none. A
// program installs it with AfxSetStringLoader.
bool AfxLoadResourceString(UINT id, std::string& text);
