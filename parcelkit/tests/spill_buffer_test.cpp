// SpillBuffer: buffers that share one budget hold in memory only what the
// budget leaves them and put the rest in their temporary file; each gives its
// data back whole and in order, and its memory returns to the budget.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "SpillBuffer.h"
#include "suite_test/files.h"

namespace {

using parcelkit::SpillBudget;
using parcelkit::SpillBuffer;

class SpillBufferTest : public testing::Test {
 protected:
  SpillBuffer::FileMaker fileMaker(const std::string& name) {
    return [this, name](platform::File& file, std::string& made) {
      made = (tmp_ / name).string();
      return file.open(made, platform::FileAccess::readWrite, platform::FileShare::none,
                       platform::FileDisposition::createNew);
    };
  }

  static std::string text(std::size_t size, char seed) {
    std::string data(size, '\0');
    for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<char>(seed + i % 251);
    return data;
  }

  // Writes `data` in uneven pieces.
  static bool write(SpillBuffer& buffer, const std::string& data) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    for (std::size_t at = 0, piece = 1; at < data.size(); at += piece, piece = piece * 3 + 7) {
      if (piece > data.size() - at) piece = data.size() - at;
      if (!buffer.write(bytes + at, piece)) return false;
    }
    return true;
  }

  static std::string replayed(SpillBuffer& buffer) {
    std::string out;
    EXPECT_TRUE(buffer.replay(
        [](void* context, const unsigned char* data, std::size_t size) {
          static_cast<std::string*>(context)->append(reinterpret_cast<const char*>(data), size);
          return true;
        },
        &out));
    return out;
  }

  suite_test::ScratchFolder tmp_{"parcelkit"};
};

TEST_F(SpillBufferTest, BuffersShareOneBudgetAndSpillWhatItCannotHold) {
  SpillBudget budget(192 * 1024);  // three chunks
  const std::string first = text(150 * 1024, 'a');
  const std::string second = text(100 * 1024, 'b'), third = text(100 * 1024, 'c');
  {
    SpillBuffer a(budget, fileMaker("a.part")), b(budget, fileMaker("b.part"));
    ASSERT_TRUE(write(a, first));
    ASSERT_TRUE(write(b, second));
    EXPECT_FALSE(a.spilled());
    EXPECT_TRUE(b.spilled()) << "the budget had no room left for the second buffer";
    EXPECT_EQ(replayed(a), first);
    EXPECT_EQ(replayed(b), second);
  }
  // Both gave their memory back, and the spilled one its file.
  EXPECT_FALSE(std::filesystem::exists(tmp_ / "b.part"));
  SpillBuffer c(budget, fileMaker("c.part"));
  ASSERT_TRUE(write(c, third));
  EXPECT_FALSE(c.spilled());
  EXPECT_EQ(replayed(c), third);
}

// An entry that deflates to a few kilobytes takes about that much of the
// budget, not a whole chunk: many of them wait in memory together.
TEST_F(SpillBufferTest, SmallDataTakesOnlyWhatItNeeds) {
  SpillBudget budget(64 * 1024);
  const std::string data = text(3000, 's');
  std::vector<std::unique_ptr<SpillBuffer>> buffers;
  for (int i = 0; i < 16; ++i) {
    buffers.emplace_back(new SpillBuffer(budget, fileMaker("small" + std::to_string(i) + ".part")));
    ASSERT_TRUE(buffers.back()->write(reinterpret_cast<const unsigned char*>(data.data()), data.size()));
    EXPECT_FALSE(buffers.back()->spilled()) << i;
  }
  // The budget is spent now (16 steps of 4 KiB): the next one goes to its file.
  SpillBuffer more(budget, fileMaker("more.part"));
  ASSERT_TRUE(more.write(reinterpret_cast<const unsigned char*>(data.data()), data.size()));
  EXPECT_TRUE(more.spilled());
  for (const auto& buffer : buffers) EXPECT_EQ(replayed(*buffer), data);
  EXPECT_EQ(replayed(more), data);
}

TEST_F(SpillBufferTest, DataLargerThanTheBudgetGoesOnInTheFileInOrder) {
  SpillBudget budget(64 * 1024);
  const std::string data = text(1000 * 1000 + 17, 'x');
  SpillBuffer buffer(budget, fileMaker("big.part"));
  ASSERT_TRUE(write(buffer, data));
  EXPECT_TRUE(buffer.spilled());
  EXPECT_EQ(replayed(buffer), data);
  SpillBuffer empty(budget, fileMaker("empty.part"));
  EXPECT_FALSE(empty.spilled());
  EXPECT_EQ(replayed(empty), "");
}

}  // namespace
