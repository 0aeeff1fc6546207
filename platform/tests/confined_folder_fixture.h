// What the confined-folder tests of every system share: a scratch folder and a
// whole-file write through the tree.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/confined_folder.h"
#include "platform/file.h"
#include "suite_test/files.h"

namespace confined_folder_test {

namespace fs = std::filesystem;

class ConfinedFolderTest : public testing::Test {
 protected:
  suite_test::ScratchFolder scratch_{"platform-confined"};
  const fs::path dir_ = scratch_.path();
};

// Writes `text` as `name` in the folder `relative` below the root, whole.
inline platform::Win32Error put(platform::ConfinedFolder& tree, const std::string& relative,
                                const std::string& name, const std::string& text) {
  using namespace platform;
  if (Win32Error e = tree.makeFolders(relative)) return e;
  File file;
  std::string temporary;
  if (Win32Error e = tree.createTemporary(name, file, temporary)) return e;
  std::size_t written = 0;
  file.write(text.data(), text.size(), written);
  return tree.commitFile(file, temporary, name);
}

struct RefusalCase {
  const char* label;
  const char* relative;
  platform::Win32Error expected;
};

inline std::string refusalName(const testing::TestParamInfo<RefusalCase>& i) { return i.param.label; }

}  // namespace confined_folder_test
