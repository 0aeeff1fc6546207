// Looks at a running RosterSeed from outside, as a user's screen shows it, for the test at a
// raised display resolution (win32_dpi_and_controls.sh):
//   rosterseed_window_probe "<dialog caption>" <expected dpi>
// Checks that the dialog's process runs DPI-aware at that resolution, that it loaded Common
// Controls 6 (visual styles; a program without the manifest's dependency gets version 5 from the
// system folder), and that every control lies inside the dialog and is wide enough for its
// caption in the dialog's font. Prints what it saw; exit 0 when every check holds, 1 otherwise.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

int gFailures = 0;

void fail(const char* format, const std::wstring& detail = L"") {
  std::printf("FAIL: ");
  std::printf(format, detail.c_str());
  std::printf("\n");
  ++gFailures;
}

// The file version's major and minor numbers of a module file, or 0.
unsigned fileVersion(const std::wstring& path, unsigned& minor) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
  if (size == 0) return 0;
  std::vector<unsigned char> data(size);
  VS_FIXEDFILEINFO* info = nullptr;
  UINT length = 0;
  if (!GetFileVersionInfoW(path.c_str(), 0, size, data.data()) ||
      !VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&info), &length) || info == nullptr)
    return 0;
  minor = LOWORD(info->dwFileVersionMS);
  return HIWORD(info->dwFileVersionMS);
}

// The comctl32.dll that the process has loaded, by its path.
std::wstring loadedCommonControls(DWORD processId) {
  HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId);
  if (process == nullptr) return L"";
  HMODULE modules[512];
  DWORD bytes = 0;
  std::wstring found;
  if (EnumProcessModules(process, modules, sizeof modules, &bytes)) {
    for (DWORD i = 0; i < bytes / sizeof(HMODULE) && i < 512; ++i) {
      wchar_t name[MAX_PATH], path[MAX_PATH];
      if (GetModuleBaseNameW(process, modules[i], name, MAX_PATH) && _wcsicmp(name, L"comctl32.dll") == 0 &&
          GetModuleFileNameExW(process, modules[i], path, MAX_PATH))
        found = path;
    }
  }
  CloseHandle(process);
  return found;
}

std::wstring textOf(HWND window) {
  wchar_t text[512] = L"";
  GetWindowTextW(window, text, 512);
  std::wstring shown;
  for (const wchar_t* c = text; *c; ++c) {
    if (*c == L'&' && c[1] != L'&') continue;  // a mnemonic's marker takes no room
    shown += *c;
  }
  return shown;
}

struct Layout {
  HWND dialog;
  RECT client;
  HFONT font;
  HDC dc;
  int controls = 0;
};

BOOL CALLBACK checkControl(HWND control, LPARAM data) {
  Layout& layout = *reinterpret_cast<Layout*>(data);
  if (GetParent(control) != layout.dialog || !IsWindowVisible(control)) return TRUE;
  ++layout.controls;
  wchar_t className[64] = L"";
  GetClassNameW(control, className, 64);
  const std::wstring text = textOf(control);
  const std::wstring what = std::wstring(className) + L" \"" + text + L"\"";
  RECT r;
  GetWindowRect(control, &r);
  MapWindowPoints(HWND_DESKTOP, layout.dialog, reinterpret_cast<POINT*>(&r), 2);
  std::printf("  %ls at %ld,%ld %ldx%ld\n", what.c_str(), r.left, r.top, r.right - r.left, r.bottom - r.top);
  if (r.left < layout.client.left || r.top < layout.client.top || r.right > layout.client.right ||
      r.bottom > layout.client.bottom)
    fail("%ls reaches past the dialog's client area", what);
  if (text.empty() || _wcsicmp(className, L"Edit") == 0) return TRUE;

  // The room the caption has: a radio button or check box gives part of it to its mark, a
  // push button to its edges.
  int room = r.right - r.left;
  const LONG style = GetWindowLongW(control, GWL_STYLE);
  if (_wcsicmp(className, L"Button") == 0) {
    const LONG kind = style & BS_TYPEMASK;
    if (kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON || kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX)
      room -= GetSystemMetrics(SM_CXMENUCHECK) + GetSystemMetrics(SM_CXEDGE);
    else if (kind == BS_GROUPBOX)
      room -= 2 * GetSystemMetrics(SM_CXEDGE);
    else
      room -= 2 * GetSystemMetrics(SM_CXEDGE);
  }
  SIZE extent{};
  HGDIOBJ old = SelectObject(layout.dc, layout.font);
  GetTextExtentPoint32W(layout.dc, text.c_str(), static_cast<int>(text.size()), &extent);
  SelectObject(layout.dc, old);
  if (extent.cx > room) {
    fail("%ls: its caption is wider than its control", what);
    std::printf("    caption %ld pixels, room %d\n", extent.cx, room);
  }
  return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: rosterseed_window_probe <dialog caption> <expected dpi>\n");
    return 64;
  }
  // Pixels as they are on the screen, not as an unaware program is shown them.
  SetProcessDPIAware();
  const int expectedDpi = _wtoi(argv[2]);
  HWND dialog = FindWindowW(nullptr, argv[1]);
  if (dialog == nullptr) {
    std::printf("FAIL: no window \"%ls\"\n", argv[1]);
    return 1;
  }
  DWORD processId = 0;
  GetWindowThreadProcessId(dialog, &processId);

  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  std::printf("display: %d dpi\n", dpi);
  if (dpi != expectedDpi) fail("the display is not at the resolution the test set%ls");

  // The program's own DPI awareness, as the system applies it to its window.
  using GetContext = HANDLE(WINAPI*)(HWND);
  using GetAwareness = int(WINAPI*)(HANDLE);
  HMODULE user32 = GetModuleHandleW(L"user32.dll");
  auto windowContext = reinterpret_cast<GetContext>(
      reinterpret_cast<void*>(GetProcAddress(user32, "GetWindowDpiAwarenessContext")));
  auto awarenessOf = reinterpret_cast<GetAwareness>(
      reinterpret_cast<void*>(GetProcAddress(user32, "GetAwarenessFromDpiAwarenessContext")));
  if (windowContext == nullptr || awarenessOf == nullptr) {
    fail("the system cannot tell a window's DPI awareness%ls");
  } else {
    const int awareness = awarenessOf(windowContext(dialog));  // 0 unaware, 1 system, 2 per monitor
    std::printf("DPI awareness of the dialog: %d\n", awareness);
    if (awareness < 1) fail("the program runs DPI-unaware%ls");
  }

  const std::wstring comctl = loadedCommonControls(processId);
  unsigned minor = 0;
  const unsigned major = comctl.empty() ? 0 : fileVersion(comctl, minor);
  std::printf("comctl32.dll loaded: %ls, version %u.%u\n", comctl.c_str(), major, minor);
  // Windows' copy in the version 6 assembly says 6.x; Wine's copy there keeps its 5.81 resource,
  // so the folder of the side-by-side assembly that was bound is the evidence too.
  std::wstring folder = comctl;
  for (wchar_t& c : folder) c = static_cast<wchar_t>(towlower(c));
  const bool fromAssembly6 =
      folder.find(L"\\winsxs\\x86_microsoft.windows.common-controls_6595b64144ccf1df_6.") != std::wstring::npos;
  if (major != 6 && !fromAssembly6) fail("the program does not use Common Controls 6%ls");

  Layout layout{dialog, {}, nullptr, CreateCompatibleDC(screen)};
  GetClientRect(dialog, &layout.client);
  std::printf("dialog client area %ldx%ld\n", layout.client.right, layout.client.bottom);
  // The dialogs' font (FONT 8, "MS Sans Serif"), at the display's resolution.
  layout.font = CreateFontW(-MulDiv(8, dpi, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                            L"MS Sans Serif");
  EnumChildWindows(dialog, &checkControl, reinterpret_cast<LPARAM>(&layout));
  if (layout.controls == 0) fail("the dialog has no controls%ls");
  DeleteObject(layout.font);
  DeleteDC(layout.dc);
  ReleaseDC(nullptr, screen);
  std::printf("%s\n", gFailures == 0 ? "PASS" : "FAILED");
  return gFailures == 0 ? 0 : 1;
}
