// The diagnostic dump: exact lines, the layout of nested chains, and the error markers.
#include <functional>
#include <iomanip>
#include <sstream>

#include "TLDInternals.h"
#include "tld_test_support.h"

namespace {

// A trailing blank line yields a final empty string, so the blank line that ends each dump block
// shows up in the result.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The defaults print every node at every depth with an indent of one dash per level.
std::string dump(const TLD& node, unsigned maxNodes = 0xFFFFFFFF, unsigned maxDepth = 0xFFFFFFFF,
                 unsigned indent = 1) {
  std::ostringstream out;
  node.Dump(maxNodes, maxDepth, indent, out);
  return out.str();
}

// The text for a null pointer depends on the standard library, so it is taken from a stream
// instead of being written out literally.
std::string nullPointerText() {
  std::ostringstream out;
  out << static_cast<const void*>(nullptr);
  return out.str();
}

// One block as a map from label (dashes and padding removed) to value, with its dash count.
struct Block {
  unsigned dashes = 0;
  std::vector<std::pair<std::string, std::string>> rows;

  // A missing label returns a marker naming it, so a failed EXPECT shows which row was absent.
  std::string operator[](const std::string& label) const {
    for (const auto& row : rows)
      if (row.first == label) return row.second;
    return "<missing " + label + ">";
  }
};

// Splits a dump into its blocks; every line of a block is "<dashes><label padded to 30><value>".
std::vector<Block> blocksOf(const std::string& text) {
  std::vector<Block> blocks;
  // A blank line closes the current block, and the next non-blank line opens a new one.
  bool open = false;
  for (const std::string& line : linesOf(text)) {
    if (line.empty()) {
      open = false;
      continue;
    }
    if (!open) {
      blocks.emplace_back();
      open = true;
    }
    // With indent 1 the dash count is the node's depth plus one.
    const size_t dashes = line.find_first_not_of('-');
    blocks.back().dashes = static_cast<unsigned>(dashes);
    // The label is the 30-column field after the dashes, with the padding spaces trimmed.
    std::string label = line.substr(dashes, 30);
    label.erase(label.find_last_not_of(' ') + 1);
    // Whatever follows column 30 is the value, or an empty string when the line ends there.
    blocks.back().rows.emplace_back(label, line.size() > dashes + 30 ? line.substr(dashes + 30) : "");
  }
  return blocks;
}

TEST(DumpTest, NumberNodeLineForLine) {
  SKIP_UNLESS_LITTLE_ENDIAN_HOST();
  TLD node(7, 0x1234u);
  std::vector<std::string> lines = linesOf(dump(node));
  // There are 17 labelled rows plus the blank line that closes the block.
  ASSERT_EQ(lines.size(), 18u);
  // Addresses are the stream's own pointer text; the two that vary are masked.
  const std::string null = nullPointerText();
  // Rows 0 and 13 are the node address and the data address, the only values that differ from run
  // to run.
  for (size_t i : {size_t(0), size_t(13)}) {
    ASSERT_GT(lines[i].size(), 31u);
    lines[i] = lines[i].substr(0, 31) + "<address>";
  }
  // The tld length is 5, from 3 header bytes and 2 data bytes. The data string shows 0x34 as '4'
  // and the unprintable 0x12 as '.', and the hexstring keeps the stored little-endian byte order.
  const std::vector<std::string> expected = {
      "-address:                      <address>",
      "-depth:                        0",
      "-tag:                          0x7 (7)",
      "-tld length:                   0x5 (5)",
      "-tld header length:            0x3 (3)",
      "-control value:                0x0",
      "-control taglength:            1",
      "-control lengthlength:         1",
      "-control embedded:             FALSE",
      "-embedded count:               0",
      "-embedded address:             " + null,
      "-peer address:                 " + null,
      "-length:                       0x2 (2)",
      "-data address:                 <address>",
      "-data numerical:               4660 (0x1234)",
      "-data string:                  4.",
      "-data hexstring:               34:12",
      "",
  };
  EXPECT_EQ(lines, expected);
  std::ostringstream address;
  address << static_cast<const void*>(&node);
  // These checks confirm that the masked columns really held the node's address and its data
  // pointer.
  EXPECT_EQ(linesOf(dump(node))[0].substr(31), address.str());
  address.str("");
  address << static_cast<const void*>(node.GetData());
  EXPECT_EQ(linesOf(dump(node))[13].substr(31), address.str());
}

TEST(DumpTest, WorkedExampleContainerAndItsIndentation) {
  auto chain = workedExample();
  const std::vector<Block> blocks = blocksOf(dump(*chain));
  ASSERT_EQ(blocks.size(), 4u);
  const Block& container = blocks[0];
  EXPECT_EQ(container.dashes, 1u);
  EXPECT_EQ(container["depth:"], "0");
  EXPECT_EQ(container["tag:"], "0x10 (16)");
  // The tld length 0xe is 14, the 3-byte header plus the 11-byte list.
  EXPECT_EQ(container["tld length:"], "0xe (14)") << "hexadecimal digits are lowercase";
  EXPECT_EQ(container["control value:"], "0x20");
  EXPECT_EQ(container["control embedded:"], "TRUE");
  EXPECT_EQ(container["embedded count:"], "2");
  // A container has no data, so all three data rows say it holds a valid null pointer.
  for (const char* label : {"data numerical:", "data string:", "data hexstring:"})
    EXPECT_EQ(container[label], "<VALID NULL POINTER>") << label;

  // Blocks come in depth-first order: the container, its two embedded nodes one dash deeper, then
  // its peer back at one dash.
  const unsigned expectedTags[] = {0x10, 0x01, 0x0102, 0x20};
  const unsigned expectedDashes[] = {1, 2, 2, 1};
  for (size_t i = 0; i < blocks.size(); ++i) {
    EXPECT_EQ(blocks[i].dashes, expectedDashes[i]) << "block " << i;
    EXPECT_EQ(blocks[i]["depth:"], std::to_string(expectedDashes[i] - 1)) << "block " << i;
    std::ostringstream tag;
    tag << "0x" << std::hex << expectedTags[i] << " (" << std::dec << expectedTags[i] << ")";
    EXPECT_EQ(blocks[i]["tag:"], tag.str()) << "block " << i;
  }
  EXPECT_EQ(blocks[2]["data string:"], "hi");
  EXPECT_EQ(blocks[2]["data hexstring:"], "68:69");
  // The tag 0x0102 needs two bytes, so the taglength row reads 2.
  EXPECT_EQ(blocks[2]["control taglength:"], "2");
  EXPECT_EQ(blocks[3]["data numerical:"], "5 (0x5)");
}

struct LayoutCase {
  const char* name;
  unsigned maxNodes, maxDepth, indent;
  std::vector<std::pair<unsigned, unsigned>> dashesAndTags;
};

// maxNodes limits each chain separately, and 0 prints as 1. maxDepth 0 leaves out every embedded
// list, and indent 0 prints nested nodes with one dash and depth 0.
const std::vector<LayoutCase> kLayouts = {
    {"Everything", 0xFFFFFFFF, 0xFFFFFFFF, 1, {{1, 0x10}, {2, 0x01}, {2, 0x0102}, {1, 0x20}}},
    {"OneNodeNoDepth", 1, 0, 1, {{1, 0x10}}},
    {"ZeroNodesPrintsOne", 0, 0xFFFFFFFF, 1, {{1, 0x10}, {2, 0x01}}},
    {"OneNodeOfEachChain", 1, 0xFFFFFFFF, 1, {{1, 0x10}, {2, 0x01}}},
    {"NoEmbeddedLists", 0xFFFFFFFF, 0, 1, {{1, 0x10}, {1, 0x20}}},
    {"WithoutIndentEveryNodeAtLevelZero",
     0xFFFFFFFF,
     0xFFFFFFFF,
     0,
     {{1, 0x10}, {1, 0x01}, {1, 0x0102}, {1, 0x20}}},
};

class DumpLayoutTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(DumpLayoutTest, BlocksInOrder) {
  const LayoutCase& c = GetParam();
  auto chain = workedExample();
  std::vector<std::pair<unsigned, unsigned>> seen;
  for (const Block& block : blocksOf(dump(*chain, c.maxNodes, c.maxDepth, c.indent))) {
    EXPECT_EQ(block["depth:"], std::to_string(block.dashes - 1));
    // substr(2) skips the "0x" prefix, and the hex read stops at the space before the decimal
    // form.
    std::istringstream tag(block["tag:"].substr(2));
    unsigned value = 0;
    tag >> std::hex >> value;
    seen.emplace_back(block.dashes, value);
  }
  EXPECT_EQ(seen, c.dashesAndTags);
}

INSTANTIATE_TEST_SUITE_P(Cases, DumpLayoutTest, testing::ValuesIn(kLayouts),
                         [](const testing::TestParamInfo<LayoutCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(DumpTest, DeepLevelsAreDecimalAndOneDashDeeperEach) {
  TLD root(1);
  TLD* parent = &root;
  // Twelve nested levels put the deepest node at depth 12, past any single digit.
  for (int level = 1; level <= 12; ++level) {
    TLD* child = new TLD(2);
    // Passing 0 leaves the lengths unmaintained, which the dump layout does not depend on.
    parent->AddEmbedded(*child, 0);
    parent = child;
  }
  const std::vector<Block> blocks = blocksOf(dump(root));
  ASSERT_EQ(blocks.size(), 13u);
  EXPECT_EQ(blocks[12].dashes, 13u);
  EXPECT_EQ(blocks[12]["depth:"], "12");
  // maxDepth 3 keeps the nodes at depths 0 through 3, so four blocks remain.
  EXPECT_EQ(blocksOf(dump(root, 0xFFFFFFFF, 3)).size(), 4u) << "lists below depth 3 are left out";
}

// --- Error markers -----------------------------------------------------------------------------

struct MarkerCase {
  const char* name;
  std::function<std::unique_ptr<TLD>()> build;
  std::vector<std::pair<std::string, std::string>> expected;  // label, value
};

// All three data rows use this same marker when the data pointer is null but the length is not
// zero.
const std::string kNullData = "<ERROR: null data with non-zero length>";

const std::vector<MarkerCase> kMarkers = {
    {"NineDataBytes",
     [] {
       // The array is static, so its bytes outlive the lambda whatever the node does with them.
       static unsigned char nine[] = {0x41, 0x42, 0x01, 4, 5, 6, 7, 8, 9};
       // With nine bytes, the numerical row is marked not applicable, and the string row shows
       // only 'A' and 'B' as characters, with dots for the rest.
       return std::make_unique<TLD>(3, 9, nine, 1);
     },
     {{"data numerical:", "<NOT APPLICABLE>"},
      {"data string:", "AB......."},
      {"data hexstring:", "41:42:01:04:05:06:07:08:09"}}},
    {"EmbeddedBitWithDataAndNoList",
     [] {
       auto node = std::make_unique<TLD>(3, "hi", 1);
       TLDInternals::setEmbeddedBit(*node, 1);  // as a failed DecodeHiddenTag leaves it
       return node;
     },
     {{"control value:", "0x20 <ERROR: embedded pointer does NOT exist>"},
      {"control embedded:", "TRUE"},
      {"data string:", "hi"},
      {"data hexstring:", "68:69"}}},
    {"LengthWithoutData",
     [] {
       auto node = std::make_unique<TLD>(3);
       node->SetLength(5);
       return node;
     },
     {{"data numerical:", kNullData}, {"data string:", kNullData}, {"data hexstring:", kNullData}}},
    {"DataOfZeroLength",
     [] { return std::make_unique<TLD>(3, "", 0); },
     {{"data numerical:", "<ERROR: data has zero length>"},
      {"data hexstring:", "<ERROR: data has zero length>"}}},
    {"ListWithZeroLength",
     [] {
       auto node = std::make_unique<TLD>(3);
       // The 0 keeps the container's length at zero even though it now has a list, which the dump
       // flags.
       node->AddEmbedded(*new TLD(4, 1u), 0);
       return node;
     },
     {{"data numerical:", "<ERROR: embedded has zero length>"}}},
    {"ListWithTheBitClear",
     [] {
       auto node = std::make_unique<TLD>(3);
       node->AddEmbedded(*new TLD(4, 1u), 1);
       // Clearing the bit after a proper AddEmbedded leaves a list that the control value no
       // longer announces.
       TLDInternals::setEmbeddedBit(*node, 0);
       return node;
     },
     {{"control embedded:", "FALSE"},
      {"embedded count:", "1 <ERROR: embedded control bit is not on>"},
      {"data numerical:", "<VALID NULL POINTER>"}}},
    {"EmptyNode",
     [] { return std::make_unique<TLD>(3); },
     {{"tld length:", "0x3 (3)"}, {"data string:", "<VALID NULL POINTER>"}}},
};

class DumpMarkerTest : public testing::TestWithParam<MarkerCase> {};

TEST_P(DumpMarkerTest, FlagsTheState) {
  std::unique_ptr<TLD> node = GetParam().build();
  // maxNodes 1 and maxDepth 0 limit the output to this node's own block.
  const std::vector<Block> blocks = blocksOf(dump(*node, 1, 0, 1));
  ASSERT_EQ(blocks.size(), 1u);
  for (const auto& row : GetParam().expected) EXPECT_EQ(blocks[0][row.first], row.second) << row.first;
}

INSTANTIATE_TEST_SUITE_P(Cases, DumpMarkerTest, testing::ValuesIn(kMarkers),
                         [](const testing::TestParamInfo<MarkerCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(DumpTest, DataBesideAListIsFlagged) {
  // A state no operation leaves; the dump still names it.
  TLD node(3);
  node.AddEmbedded(*new TLD(4, 1u), 1);
  unsigned char data[2] = {1, 2};
  // The data pointer is set directly, because AddEmbedded and the constructors never leave data
  // beside a list.
  TLDInternals::setDataPointer(node, data);
  const std::vector<Block> blocks = blocksOf(dump(node, 1, 0, 1));
  // The pointer is cleared again so the node is destroyed without the stack array attached.
  TLDInternals::setDataPointer(node, nullptr);
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0]["data string:"], "<ERROR: embedded TLD contains data>");
}

// --- The stream ------------------------------------------------------------------------------------

TEST(DumpTest, StreamStateAfterwards) {
  std::ostringstream out;
  // The stream starts out in hex with a '*' fill and right alignment, to show what Dump leaves
  // behind.
  out << std::hex << std::setfill('*');
  out.setf(std::ios::right, std::ios::adjustfield);
  TLD node(7, 0x1234u);
  node.Dump(out);
  EXPECT_EQ(out.flags() & std::ios::basefield, std::ios::dec);
  EXPECT_EQ(out.flags() & std::ios::adjustfield, std::ios::fmtflags());
  // The fill is still '0' from the hexstring row, the last one written.
  EXPECT_EQ(out.fill(), '0') << "the fill of the last hexadecimal data string";
  // The labels are padded with spaces whatever fill the caller had set.
  EXPECT_EQ(out.str().find('*'), std::string::npos) << "labels are padded with spaces";

  std::ostringstream empty;
  empty << std::setfill('*');
  // An empty node writes no hexadecimal data string, so the fill ends as a space.
  TLD(3).Dump(empty);
  EXPECT_EQ(empty.fill(), ' ');
  EXPECT_EQ(empty.flags() & std::ios::basefield, std::ios::dec);
}

}  // namespace
