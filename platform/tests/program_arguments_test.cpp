// Program arguments: the vector handed out matches what the program was started with.
#include "platform/program_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ProgramArgumentsTest, VectorHoldsTheProgramsArgumentsAndEndsInNull) {
  // The arguments main() saw, as GoogleTest kept them; all ASCII, so every system agrees.
  std::vector<std::string> seen = testing::internal::GetArgvs();
  std::vector<char*> argv;
  for (std::string& a : seen) argv.push_back(a.data());
  argv.push_back(nullptr);

  platform::ProgramArguments arguments(static_cast<int>(seen.size()), argv.data());
  ASSERT_EQ(arguments.count(), static_cast<int>(seen.size()));
  char** vector = arguments.vector();
  for (int i = 1; i < arguments.count(); ++i) EXPECT_EQ(vector[i], seen[i]);
  // The program's own name may be spelt differently (a path the system completed).
  ASSERT_NE(vector[0], nullptr);
  EXPECT_NE(std::string(vector[0]).find("platform_tests"), std::string::npos) << vector[0];
  EXPECT_EQ(vector[arguments.count()], nullptr);
}

}  // namespace
