// Hostile input: arbitrary bytes to Decode, and trees nested far deeper than any call stack.
#include <ostream>
#include <random>
#include <streambuf>

#include "tld_test_support.h"

namespace {

const unsigned kDepth = 100000;

// A chain of kDepth containers, each holding the next, around one empty node.
std::unique_ptr<TLD> deepTree() {
  TLD* inner = new TLD(0);
  for (unsigned level = 0; level < kDepth; ++level) {
    TLD* outer = new TLD(level & 0xFF);
    outer->AddEmbedded(*inner, 1);
    inner = outer;
  }
  return std::unique_ptr<TLD>(inner);
}

unsigned depthOf(const TLD& root) {
  unsigned depth = 0;
  for (const TLD* node = root.GetEmbedded(); node != nullptr; node = node->GetEmbedded()) ++depth;
  return depth;
}

TEST(DeepNestingTest, EncodeDecodeCopyAndFreeWithoutRecursion) {
  auto root = deepTree();
  const Bytes bytes = encode(*root);
  ASSERT_EQ(bytes.size(), root->GetTLDLength());

  Bytes input = bytes;
  for (unsigned flags : {0u, unsigned(TLD::TLD_OPTION_OWN_DATA)}) {
    TLD* decoded = nullptr;
    ASSERT_EQ(TLD::Decode(input.data(), &decoded, input.size(), flags), TLD::TLD_ERROR_NONE);
    std::unique_ptr<TLD> owner(decoded);
    EXPECT_EQ(depthOf(*decoded), kDepth);
    EXPECT_EQ(encode(*decoded), bytes);
  }  // the destructor frees 100,001 levels

  TLD copy(*root);
  EXPECT_EQ(depthOf(copy), kDepth);
  copy.Clear();
  EXPECT_EQ(copy.GetEmbedded(), nullptr);

  GlobalThrowScope quiet(false);
  root->SetData(nullptr);  // deletes the whole list below the root
  EXPECT_EQ(root->GetEmbedded(), nullptr);
}

// Counts the lines written to it and keeps nothing.
class LineCounter : public std::streambuf {
 public:
  unsigned long long lines = 0;

 protected:
  int overflow(int c) override {
    if (c == '\n') ++lines;
    return c == traits_type::eof() ? 0 : c;
  }
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    for (std::streamsize i = 0; i < count; ++i)
      if (text[i] == '\n') ++lines;
    return count;
  }
};

TEST(DeepNestingTest, SearchDumpAndHiddenTagsWithoutRecursion) {
  // kDepth containers around one number node, the only node with tag 0x10000.
  TLD* inner = new TLD(0x10000, 42u);
  for (unsigned level = 0; level < kDepth; ++level) {
    TLD* outer = new TLD(level & 0xFF);
    outer->AddEmbedded(*inner, 1);
    inner = outer;
  }
  std::unique_ptr<TLD> root(inner);
  const Bytes original = encode(*root);

  EXPECT_EQ(root->GetNumber(0x10000, 0), 42u);
  EXPECT_EQ(root->Find(0x10000, TLD::TLD_OPTION_NO_EMBEDDED), nullptr);
  std::unique_ptr<TLD> sevens(root->FindReference(7, 0xFFFFFFFF, 0));
  ASSERT_NE(sevens, nullptr);
  EXPECT_EQ(sevens->GetPeerCount(nullptr) + 1, (kDepth + 255 - 7) / 256);
  sevens.reset();

  // Every block of the dump: 18 lines per node, one fixed level without indentation.
  LineCounter counter;
  std::ostream out(&counter);
  root->Dump(0xFFFFFFFF, 0xFFFFFFFF, 0, out);
  EXPECT_EQ(counter.lines, 18ull * (kDepth + 1));

  // Hide everything below the root, then reveal it again.
  const unsigned rootTag = root->GetTag();
  ASSERT_EQ(root->EncodeHiddenTag(rootTag, 0), TLD::TLD_ERROR_NONE);
  EXPECT_EQ(root->GetEmbedded(), nullptr);
  ASSERT_EQ(root->DecodeHiddenTag(rootTag, 0), TLD::TLD_ERROR_NONE);
  EXPECT_EQ(root->GetNumber(0x10000, 0), 42u);
  EXPECT_EQ(encode(*root), original);
}  // freed without recursion

TEST(DeepNestingTest, FailureAtTheBottomFreesEveryLevel) {
  auto root = deepTree();
  Bytes input = encode(*root);
  input[input.size() - 3] = 0x01;  // the innermost node claims ASCII mode
  TLD* decoded = nullptr;
  EXPECT_EQ(TLD::Decode(input.data(), &decoded, input.size(), 0), TLD::TLD_ERROR_ASCII_MODE);
  EXPECT_EQ(decoded, nullptr);
}

// Decodes input from an exact-size heap block, so that any read past its end is caught, and
// checks that every data pointer of the result lies inside it.
void decodeArbitrary(const Bytes& bytes, unsigned flags) {
  const unsigned size = static_cast<unsigned>(bytes.size());
  std::unique_ptr<unsigned char[]> input(new unsigned char[size == 0 ? 1 : size]);
  std::copy(bytes.begin(), bytes.end(), input.get());
  TLD* chain = nullptr;
  const TLD::TLD_ERROR result = TLD::Decode(input.get(), &chain, size, flags);
  switch (result) {
    case TLD::TLD_ERROR_NONE: ASSERT_NE(chain, nullptr); break;
    case TLD::TLD_ERROR_ASCII_MODE:
    case TLD::TLD_ERROR_OVERFLOW:
    case TLD::TLD_ERROR_SIZE_MISMATCH: ASSERT_EQ(chain, nullptr); return;
    default: FAIL() << "unexpected result " << result << " for " << hex(bytes);
  }
  std::unique_ptr<TLD> owner(chain);
  std::vector<const TLD*> pending{chain};
  while (!pending.empty()) {
    const TLD* node = pending.back();
    pending.pop_back();
    for (; node != nullptr; node = node->GetPeer()) {
      if (node->GetEmbedded() != nullptr) pending.push_back(node->GetEmbedded());
      if (node->GetData() == nullptr || node->GetLocalOption(TLD::TLD_OPTION_OWN_DATA)) continue;
      ASSERT_GE(node->GetData(), input.get());
      ASSERT_LE(node->GetData() + node->GetLength(), input.get() + size) << hex(bytes);
    }
  }
  // Whatever came in can be encoded again without harm.
  unsigned char* out = nullptr;
  unsigned written = 0;
  const TLD::TLD_ERROR again = TLD::Encode(*chain, &out, written, flags);
  EXPECT_TRUE(again == TLD::TLD_ERROR_NONE || again == TLD::TLD_ERROR_OVERFLOW) << again;
  delete[] out;
}

TEST(ArbitraryInputTest, MutatedAndRandomBytesNeverHarm) {
  std::mt19937 random(20261212);
  auto seedChain = workedExample();
  seedChain->AddEmbedded(*ownedZeros(0x300, 260), 1);
  TLD* nested = new TLD(0x30);
  nested->AddEmbedded(*new TLD(0x31, 0x10000u), 1);
  seedChain->AddEmbedded(*nested, 1);
  std::vector<Bytes> seeds = {kWorkedExampleLittle, encode(*seedChain)};
  const unsigned flagSets[] = {0, TLD::TLD_OPTION_OWN_DATA, TLD::TLD_OPTION_SINGLE_NODE,
                               TLD::TLD_OPTION_EXPLICIT_ENDIAN | TLD::TLD_OPTION_OWN_DATA};
  for (int round = 0; round < 20000; ++round) {
    Bytes bytes;
    if (round % 4 == 0) {
      bytes.resize(random() % 40);
      for (auto& byte : bytes) byte = static_cast<unsigned char>(random() & ~1u);  // mostly not ASCII mode
    } else {
      bytes = seeds[round % seeds.size()];
      const int edits = 1 + random() % 4;
      for (int e = 0; e < edits; ++e) {
        const size_t at = random() % bytes.size();
        switch (random() % 3) {
          case 0: bytes[at] = static_cast<unsigned char>(random()); break;
          case 1: bytes[at] ^= static_cast<unsigned char>(1u << (random() % 8)); break;
          default: bytes.resize(at + 1); break;
        }
      }
    }
    decodeArbitrary(bytes, flagSets[round % 4]);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
