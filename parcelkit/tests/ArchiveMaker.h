// Test helpers: archives made by real tools at test time, and the trees that
// Info-ZIP unzip extracts from them, for byte-for-byte comparison.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace parcelkit_test {

namespace fs = std::filesystem;

// Runs a shell command; returns its exit status (-1 when it could not run).
int run(const std::string& command);

// Python's zipfile, from a JSON list of entries (see make_zip.py).
void pythonZip(const fs::path& archive, const std::string& entriesJson);

// Writes `text` to `path`, creating folders on the way.
void writeFile(const fs::path& path, const std::string& text);
std::string readFile(const fs::path& path);

// What a folder holds: relative path -> content for files, "<folder>" for
// folders (when `withFolders`).
std::map<std::string, std::string> snapshot(const fs::path& root, bool withFolders = true);

// A fresh, empty temporary folder named after the running test, removed on destruction.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const fs::path& path() const { return path_; }
  fs::path operator/(const std::string& name) const { return path_ / name; }

 private:
  fs::path path_;
};

}  // namespace parcelkit_test
