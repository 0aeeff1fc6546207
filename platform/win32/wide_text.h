// UTF-8 inside the suite, UTF-16 at the Windows system's edge.
#pragma once

#include <string>

namespace platform {

std::wstring widen(const std::string& utf8);
// As widen, but refuses bytes that are not UTF-8 (false) instead of replacing them.
bool widenExact(const std::string& utf8, std::wstring& wide);
std::string narrow(const std::wstring& utf16);

}  // namespace platform
