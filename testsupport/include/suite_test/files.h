// Files and folders in tests: whole-file reads and writes, folder listings, and
// a scratch folder of the running test's own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace suite_test {

inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Writes `bytes` to `path`, creating the folders on the way.
inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// The names in `folder`, without "." and "..".
inline std::set<std::string> folderEntries(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    names.insert(e.path().filename().string());
  return names;
}

// The running test's suite and name, fit to be one path element.
inline std::string uniqueTestName() {
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  return name;
}

// Whether `program` is an executable in one of the PATH folders.
bool onPath(const std::string& program);

// This process's id, as text for names that must not clash between runs.
std::string processIdText();

// The id in the names of this process's scratch folders: its own id, which it hands down
// through the environment (SUITE_TEST_SCRATCH_OWNER) to the copies of itself that run its
// death tests. Such a copy may end at once (exitProcess), past every destructor: it then works
// in the parent's folder, which the parent removes, instead of leaving one of its own behind.
std::string scratchOwnerText();

// A fresh, empty folder for the running test, named after the process (the parent, in a
// death test's copy) and the test; removed with everything in it when the object goes.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& prefix)
      : path_(std::filesystem::temp_directory_path() /
              (prefix + "-" + scratchOwnerText() + "-" + uniqueTestName())) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace suite_test
