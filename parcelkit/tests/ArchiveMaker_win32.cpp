// The archive maker's Windows half: no shell and no Python, so archives come
// from the tests' own writer.
#include <gtest/gtest.h>

#include "ArchiveMaker.h"
#include "TestZipWriter.h"

namespace parcelkit_test {

void makeZip(const fs::path& archive, const std::string& entriesJson) {
  std::string error;
  ASSERT_TRUE(writeTestZip(archive, entriesJson, error)) << error;
}

}  // namespace parcelkit_test
