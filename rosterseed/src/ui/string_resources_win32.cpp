#include "ui/string_resources_win32.h"

#include "ui/win32_host.h"

namespace {
HINSTANCE gResourceModule = nullptr;
}  // namespace

void AfxSetResourceHandle(HINSTANCE module) { gResourceModule = module; }

HINSTANCE AfxGetResourceHandle() { return gResourceModule ? gResourceModule : GetModuleHandleW(nullptr); }

bool AfxLoadResourceString(UINT id, std::string& text) {
  // With no buffer, LoadStringW gives the text inside the resource and its length.
  const wchar_t* resource = nullptr;
  const int length = LoadStringW(AfxGetResourceHandle(), id, reinterpret_cast<LPWSTR>(&resource), 0);
  if (length <= 0 || !resource) {
    text.clear();
    return false;
  }
  text = NarrowText(std::wstring(resource, static_cast<std::size_t>(length)));
  return true;
}
