// Shared helpers of the tagwire tests.
#ifndef TAGWIRE_TESTS_TLD_TEST_SUPPORT_H
#define TAGWIRE_TESTS_TLD_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tagwire/TLD.h"

using Bytes = std::vector<unsigned char>;

// Sets the global throw option for one scope and puts the previous global word back.
class GlobalThrowScope {
 public:
  explicit GlobalThrowScope(bool throwing) : saved_(TLD::GetGlobalOptions()) {
    TLD::SetGlobalOption(TLD::TLD_OPTION_THROW, throwing ? 1 : 0);
  }
  ~GlobalThrowScope() { TLD::SetGlobalOptions(saved_); }
  GlobalThrowScope(const GlobalThrowScope&) = delete;
  GlobalThrowScope& operator=(const GlobalThrowScope&) = delete;

 private:
  unsigned saved_;
};

// Base of tests that run once with throwing on and once with it off.
class ThrowModeTest : public testing::TestWithParam<bool> {
 protected:
  bool throwing() const { return GetParam(); }

  // Runs action; returns the error thrown, or TLD_ERROR_NONE. Fails the test when the throw
  // mode says an error must have been thrown and was not, or was thrown and must not have been.
  template <typename Action>
  TLD::TLD_ERROR reported(Action action) {
    try {
      action();
    } catch (TLD::TLD_ERROR error) {
      EXPECT_TRUE(throwing()) << "threw " << error << " with throwing off";
      return error;
    }
    return TLD::TLD_ERROR_NONE;
  }

 private:
  GlobalThrowScope scope_{GetParam()};
};

inline std::string throwModeName(const testing::TestParamInfo<bool>& info) {
  return info.param ? "Throwing" : "NotThrowing";
}

#define INSTANTIATE_THROW_MODES(Suite) \
  INSTANTIATE_TEST_SUITE_P(ThrowModes, Suite, testing::Bool(), throwModeName)

inline std::string hex(const unsigned char* data, size_t size) {
  std::string out;
  char byte[4];
  for (size_t i = 0; i < size; ++i) {
    std::snprintf(byte, sizeof byte, i == 0 ? "%02x" : " %02x", data[i]);
    out += byte;
  }
  return out;
}
inline std::string hex(const Bytes& bytes) { return hex(bytes.data(), bytes.size()); }

inline Bytes dataOf(const TLD& node) {
  if (node.GetData() == nullptr) return {};
  return Bytes(node.GetData(), node.GetData() + node.GetLength());
}

// A node owning size zero bytes on the heap (more than fit in the node itself).
inline TLD* ownedZeros(unsigned tag, unsigned size) {
  TLD* node = new TLD(tag);
  node->CopyData(nullptr, size, 0);
  return node;
}

// The chain of the format's worked example: a container (tag 0x10) holding TLD(1, 0x1234u) and
// the text "hi" under tag 0x0102, added with their lengths, followed by the peer TLD(0x20, 5u).
inline std::unique_ptr<TLD> workedExample() {
  auto container = std::make_unique<TLD>(0x10);
  container->AddEmbedded(*new TLD(0x01, 0x1234u), 1);
  container->AddEmbedded(*new TLD(0x0102, "hi", 1), 1);
  container->AddPeer(*new TLD(0x20, 5u));
  return container;
}

// Its encoding with little-endian headers (the default on a little-endian host) and big-endian.
inline const Bytes kWorkedExampleLittle = {0x20, 0x10, 0x0B, 0x00, 0x01, 0x02, 0x34, 0x12, 0x40,
                                           0x02, 0x01, 0x02, 0x68, 0x69, 0x00, 0x20, 0x01, 0x05};
inline const Bytes kWorkedExampleBig = {0x20, 0x10, 0x0B, 0x00, 0x01, 0x02, 0x34, 0x12, 0x40,
                                        0x01, 0x02, 0x02, 0x68, 0x69, 0x00, 0x20, 0x01, 0x05};

// Encodes the chain at first into a buffer that Encode allocates; fails the test on an error.
inline Bytes encode(TLD& first, unsigned flags = 0) {
  unsigned char* buffer = nullptr;
  unsigned size = 0;
  const TLD::TLD_ERROR result = TLD::Encode(first, &buffer, size, flags);
  EXPECT_EQ(result, TLD::TLD_ERROR_NONE);
  if (result != TLD::TLD_ERROR_NONE) return {};
  Bytes bytes(buffer, buffer + size);
  delete[] buffer;
  return bytes;
}

#define SKIP_UNLESS_LITTLE_ENDIAN_HOST() \
  if (!TLD::IsNativeEndianLittle()) GTEST_SKIP() << "the expected bytes are those of a little-endian host"

#endif  // TAGWIRE_TESTS_TLD_TEST_SUPPORT_H
