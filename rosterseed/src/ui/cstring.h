// CString and the program's numbered string resources.
//
// A program registers its string table once (AfxSetStringResources); texts are
// then loaded and formatted by number. A program may instead name a loader
// that reads each text from its resources when it is needed (on Windows the
// string resources of its module), so an edited or translated resource shows.
// Formatting knows only "%s" (replaced by the next argument, taken as it is,
// so a '%' in an argument stays literal) and "%%"; that is all the program's
// texts use.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "ui/afx_types.h"

struct StringResource {
  UINT id;
  const char* text;
  std::size_t length;  // texts may hold any bytes, so their length is given
};

// Registers the program's string table; it must outlive every load.
void AfxSetStringResources(const StringResource* table, std::size_t count);

// The text of string `id`, or nullptr when the table has none.
const std::string* AfxFindStringResource(UINT id);

// Reads string `id` into `text`; false when there is none.
using StringLoader = bool (*)(UINT id, std::string& text);
// Takes the texts from `loader` from now on; nullptr goes back to the table.
void AfxSetStringLoader(StringLoader loader);

// `text` in the system's ANSI code page, as an ANSI program holds its strings
// and writes them to files: FALSE when a character has no counterpart there,
// never a replacement. On POSIX the locale's UTF-8, unchanged.
BOOL AfxTextToAnsi(const std::string& text, std::string& ansi);

// Replaces each "%s" of `format` by the next argument, and "%%" by "%".
std::string AfxFormatText(const std::string& format, std::initializer_list<std::string> args);

class CString : public std::string {
 public:
  CString() = default;
  CString(const char* text) : std::string(text ? text : "") {}
  CString(std::string text) : std::string(std::move(text)) {}

  // Replaces the text by string `id`; false (and the text emptied) when missing.
  BOOL LoadString(UINT id);

  // Replaces the text by string `formatId` with its "%s" filled in order.
  void Format(UINT formatId, const std::string& arg) { *this = AfxFormatText(resource(formatId), {arg}); }
  void Format(UINT formatId, const std::string& a, const std::string& b) {
    *this = AfxFormatText(resource(formatId), {a, b});
  }

  bool IsEmpty() const noexcept { return empty(); }
  int GetLength() const noexcept { return static_cast<int>(size()); }
  operator const char*() const noexcept { return c_str(); }

 private:
  static std::string resource(UINT id);
};
