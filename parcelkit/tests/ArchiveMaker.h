// Test helpers: archives made by real tools at test time, and what a folder holds,
// for whole-tree comparison.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "platform/file_system.h"
#include "platform/text.h"
#include "suite_test/files.h"

namespace parcelkit_test {

namespace fs = std::filesystem;

// Runs a shell command; returns its exit status (-1 when it could not run).
// POSIX only: the Windows tree runs no shell.
int run(const std::string& command);

// The archive that a JSON list of entries describes (see make_zip.py): written
// by Python's zipfile, an independent writer, where Python is at hand (POSIX),
// else by the tests' own writer (TestZipWriter.h).
void makeZip(const fs::path& archive, const std::string& entriesJson);

// An entry name as the unzipper reports it: with this platform's separator.
inline std::string nativeName(std::string name) {
  for (char& c : name) {
    if (c == '/') c = platform::kPathSeparator;
  }
  return name;
}

// A UTF-8 path or name as ParcelKit's callers pass it: in the process's ANSI
// code page on Windows, as it is on POSIX.
inline std::string callerText(const std::string& utf8) {
  std::string text;
  EXPECT_TRUE(platform::utf8ToAnsi(utf8, text)) << utf8;
  return text;
}

// `text` as the inside of a JSON string.
inline std::string jsonText(const std::string& text) {
  std::string quoted;
  for (char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted;
}

using suite_test::readFile;
using suite_test::writeFile;

// What a folder holds: relative path -> content for files, "<folder>" for
// folders (when `withFolders`).
std::map<std::string, std::string> snapshot(const fs::path& root, bool withFolders = true);

}  // namespace parcelkit_test
