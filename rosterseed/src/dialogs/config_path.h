// The registry value ConfigPath under the agent's key: where the agent finds
// its configuration file.
#pragma once

#include "ui/cstring.h"

// Reads ConfigPath. The value's type is not checked, and a value stored
// without a terminating NUL reads whole. False (and `path` untouched) when the
// key or value cannot be read.
bool ReadConfigPath(CString& path);

// Stores `path` as ConfigPath, a REG_SZ with its terminating NUL, creating the
// key when missing. False when the key cannot be created or opened.
bool StoreConfigPath(const CString& path);
