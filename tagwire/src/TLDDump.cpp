// The diagnostic dump: one block of labelled lines per node, with inconsistent states flagged.
#include <algorithm>
#include <cctype>
#include <iomanip>
#include <new>
#include <ostream>
#include <vector>

#include "TLDInternals.h"

namespace {

// Starts a line: level + 1 dashes, then the label left-adjusted in 30 columns padded with spaces.
// The left-adjust flag is set by the caller for the whole block.
void startLine(std::ostream& out, unsigned level, const char* label) {
  static const char kDashes[] = "----------------------------------------------------------------";
  const std::streamsize chunk = sizeof kDashes - 1;
  for (unsigned long long left = static_cast<unsigned long long>(level) + 1; left > 0;) {
    const std::streamsize now = static_cast<std::streamsize>(std::min<unsigned long long>(left, chunk));
    out.write(kDashes, now);
    left -= static_cast<unsigned long long>(now);
  }
  out << std::setfill(' ') << std::setw(30) << label;
}

// "0x<hex> (<decimal>)", leaving the stream in decimal.
void writeHexAndDecimal(std::ostream& out, unsigned value) {
  out << "0x" << std::hex << value << " (" << std::dec << value << ")";
}

// The one status text that replaces the three data lines, or null when they show the data.
const char* statusOf(const TLD& node) {
  const bool hasList = node.GetEmbedded() != nullptr;
  if (node.GetData() != nullptr) {
    if (node.GetLength() == 0) return "<ERROR: data has zero length>";
    if (hasList) return "<ERROR: embedded TLD contains data>";
    return nullptr;
  }
  if (node.GetLength() == 0 && hasList) return "<ERROR: embedded has zero length>";
  if (node.GetLength() > 0 && !hasList) return "<ERROR: null data with non-zero length>";
  return "<VALID NULL POINTER>";
}

void writeBlock(const TLD& node, unsigned level, std::ostream& out) {
  const unsigned char control = TLDInternals::control(node);
  const bool embeddedBit = TLDInternals::embeddedBit(node) != 0;
  const TLD* embedded = node.GetEmbedded();
  const unsigned char* data = node.GetData();
  const unsigned length = node.GetLength();
  const char* status = statusOf(node);

  out.setf(std::ios::left, std::ios::adjustfield);
  startLine(out, level, "address:");
  out << static_cast<const void*>(&node) << std::endl;
  startLine(out, level, "depth:");
  out << level << std::endl;
  startLine(out, level, "tag: ");
  writeHexAndDecimal(out, node.GetTag());
  out << std::endl;
  startLine(out, level, "tld length:");
  writeHexAndDecimal(out, node.GetTLDLength());
  out << std::endl;
  startLine(out, level, "tld header length:");
  writeHexAndDecimal(out, node.GetHeaderLength());
  out << std::endl;

  // The stream stays in hexadecimal for the two field lines after this one.
  startLine(out, level, "control value:");
  out << "0x" << std::hex << static_cast<unsigned>(control);
  if (embeddedBit && embedded == nullptr) out << " <ERROR: embedded pointer does NOT exist>";
  out << std::endl;
  startLine(out, level, "control taglength:");
  out << static_cast<unsigned>(TLDInternals::tagLength(node)) << std::endl;
  startLine(out, level, "control lengthlength:");
  out << static_cast<unsigned>(TLDInternals::lengthLength(node)) << std::endl;
  startLine(out, level, "control embedded:");
  out << (embeddedBit ? "TRUE" : "FALSE") << std::endl;
  startLine(out, level, "embedded count:");
  out << std::dec << node.GetEmbeddedCount();
  if (embedded != nullptr && !embeddedBit) out << " <ERROR: embedded control bit is not on>";
  out << std::endl;
  startLine(out, level, "embedded address:");
  out << static_cast<const void*>(embedded) << std::endl;
  startLine(out, level, "peer address:");
  out << static_cast<const void*>(node.GetPeer()) << std::endl;
  startLine(out, level, "length: ");
  writeHexAndDecimal(out, length);
  out << std::endl;
  startLine(out, level, "data address: ");
  out << static_cast<const void*>(data) << std::endl;

  startLine(out, level, "data numerical: ");
  if (status != nullptr) {
    out << status;
  } else if (length <= 8) {
    const unsigned value = static_cast<unsigned>(TLD::GetEndianNumber(
        const_cast<unsigned char*>(data), length, node.GetLocalOption(TLD::TLD_OPTION_LITTLE_ENDIAN)));
    out << value << " (0x" << std::hex << value << ")" << std::dec;
  } else {
    out << "<NOT APPLICABLE>";
  }
  out << std::endl;

  startLine(out, level, "data string:");
  if (status != nullptr) {
    out << status;
  } else {
    for (unsigned i = 0; i < length; ++i)
      out << (std::isprint(data[i]) != 0 ? static_cast<char>(data[i]) : '.');
  }
  out << std::endl;

  startLine(out, level, "data hexstring:");
  if (status != nullptr) {
    out << status;
  } else {
    out.setf(std::ios::right, std::ios::adjustfield);
    out << std::hex;
    for (unsigned i = 0; i < length; ++i) {
      if (i > 0) out << ':';
      out << std::setfill('0') << std::setw(2) << static_cast<unsigned>(data[i]);
    }
    out << std::dec;
    out.unsetf(std::ios::right);
  }
  out << std::endl;

  out.unsetf(std::ios::left);
  out << std::dec << std::endl;
}

}  // namespace

void TLD::Dump(std::ostream& out) const { Dump(0xFFFFFFFF, 0xFFFFFFFF, 1, out); }

void TLD::Dump(unsigned maxNodes, unsigned maxDepth, unsigned indent, std::ostream& out) const {
  _dump(this, maxNodes, 0, maxDepth, indent, 0, out);
}

void TLD::_dump(const TLD* node, unsigned maxNodes, unsigned depth, unsigned maxDepth, unsigned indent,
                unsigned level, std::ostream& out) {
  const unsigned perChain = maxNodes == 0 ? 1 : maxNodes;
  // One entry per chain being printed: a node's embedded list is printed right after its block,
  // then its chain goes on. The entries live on the heap, so nesting depth costs no call stack.
  struct Chain {
    const TLD* next;
    unsigned printed;
    unsigned depth;
    unsigned level;
  };
  std::vector<Chain> chains;
  try {
    chains.push_back({node, 0, depth, level});
    while (!chains.empty()) {
      Chain& chain = chains.back();
      const TLD* current = chain.next;
      if (current == nullptr) {
        chains.pop_back();
        continue;
      }
      const unsigned currentDepth = chain.depth;
      const unsigned currentLevel = chain.level;
      ++chain.printed;
      chain.next = chain.printed >= perChain ? nullptr : current->_peer;
      writeBlock(*current, currentLevel, out);
      if (current->_embedded != nullptr && currentDepth < maxDepth) {
        // Without indentation every node is printed at the level of the first.
        chains.push_back(
            {current->_embedded, 0, currentDepth + 1, indent != 0 ? currentLevel + 1 : currentLevel});
      }
    }
  } catch (const std::bad_alloc&) {
    _throw(TLD_ERROR_NO_MEMORY, nullptr, 0, nullptr);
  }
}
