/*
 * Numbered texts come from one process-wide table, or from a loader that replaces it completely
 * once set. Formatting is a single left-to-right scan over the format.
 */
#include "ui/cstring.h"

#include <map>

#include "platform/text.h"

namespace {

std::map<UINT, std::string>& table() {
  static std::map<UINT, std::string> strings;
  return strings;
}

StringLoader gLoader = nullptr;

bool loadText(UINT id, std::string& text) {
  // With a loader set, the table is never consulted, even for IDs the loader lacks.
  if (gLoader) return gLoader(id, text);
  const std::string* found = AfxFindStringResource(id);
  text = found ? *found : std::string();
  return found != nullptr;
}

}  // namespace

void AfxSetStringLoader(StringLoader loader) { gLoader = loader; }

BOOL AfxTextToAnsi(const std::string& text, std::string& ansi) {
  return platform::utf8ToAnsi(text, ansi) ? TRUE : FALSE;
}

void AfxSetStringResources(const StringResource* entries, std::size_t count) {
  // Registering again drops every earlier entry; each text is copied with its given length, so
  // bytes after a NUL survive.
  table().clear();
  for (std::size_t i = 0; i < count; ++i)
    table()[entries[i].id] = std::string(entries[i].text, entries[i].length);
}

const std::string* AfxFindStringResource(UINT id) {
  auto it = table().find(id);
  return it == table().end() ? nullptr : &it->second;
}

std::string AfxFormatText(const std::string& format, std::initializer_list<std::string> args) {
  std::string out;
  auto next = args.begin();
  for (std::size_t i = 0; i < format.size(); ++i) {
    // A '%' as the last character, or before any letter but 's' or '%', is copied as it is. A "%s"
    // with no argument left becomes nothing: "%s of %s" with {"a"} gives "a of ".
    if (format[i] == '%' && i + 1 < format.size()) {
      if (format[i + 1] == 's') {
        if (next != args.end()) out += *next++;
        ++i;
        continue;
      }
      if (format[i + 1] == '%') {
        out += '%';
        ++i;
        continue;
      }
    }
    out += format[i];
  }
  return out;
}

BOOL CString::LoadString(UINT id) {
  std::string text;
  const bool found = loadText(id, text);
  // A missing ID leaves the text empty rather than unchanged.
  assign(found ? text : std::string());
  return found;
}

std::string CString::resource(UINT id) {
  std::string text;
  return loadText(id, text) ? text : std::string();
}
