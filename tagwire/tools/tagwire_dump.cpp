// tagwire-dump: decodes an encoded node chain from a file (or standard input) and
// prints the library's diagnostic dump of it, as `openssl asn1parse` does for DER.
//
//   tagwire-dump [--little-endian | --big-endian] [--reveal TAG]... FILE|-
//
// The decoding, the revealing of hidden subtrees and the dump are the library's own
// (Decode, DecodeHiddenTag, Dump); this program only reads the bytes, passes the
// options and reports. Exit status 0 after a dump, 1 for input that does not decode
// (or a hidden subtree that does not), 2 on a usage error or an unreadable file.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/standard_options.h"
#include "tagwire/TLD.h"

namespace {

constexpr int kDumped = 0;
constexpr int kUndecodable = 1;
constexpr int kUsage = 2;

const char kUsageText[] =
    "usage: tagwire-dump [--little-endian | --big-endian] [--reveal TAG]... FILE|-\n"
    "  --little-endian, --big-endian  byte order of the tag and length fields (default: this host's)\n"
    "  --reveal TAG                   decode the hidden subtrees with this tag (decimal or 0x hex)\n"
    "                                 before dumping; may be repeated\n";

int usage() {
  std::fputs(kUsageText, stderr);
  return kUsage;
}

const char* errorName(TLD::TLD_ERROR error) {
  switch (error) {
    case TLD::TLD_ERROR_NONE: return "TLD_ERROR_NONE";
    case TLD::TLD_ERROR_ASCII_MODE: return "TLD_ERROR_ASCII_MODE";
    case TLD::TLD_ERROR_LENGTH_SIZE: return "TLD_ERROR_LENGTH_SIZE";
    case TLD::TLD_ERROR_NOT_FOUND: return "TLD_ERROR_NOT_FOUND";
    case TLD::TLD_ERROR_OVERFLOW: return "TLD_ERROR_OVERFLOW";
    case TLD::TLD_ERROR_SIZE_MISMATCH: return "TLD_ERROR_SIZE_MISMATCH";
    case TLD::TLD_ERROR_NO_MEMORY: return "TLD_ERROR_NO_MEMORY";
    case TLD::TLD_ERROR_INVALID_ARGUMENT: return "TLD_ERROR_INVALID_ARGUMENT";
    case TLD::TLD_ERROR_NOT_REFERENCE: return "TLD_ERROR_NOT_REFERENCE";
    case TLD::TLD_ERROR_OUT_OF_RANGE: return "TLD_ERROR_OUT_OF_RANGE";
    case TLD::TLD_ERROR_DATA_AND_EMBEDDED: return "TLD_ERROR_DATA_AND_EMBEDDED";
  }
  return "TLD_ERROR (unknown)";
}

// The whole file, or standard input for "-".
bool readInput(const std::string& name, std::vector<unsigned char>& bytes) {
  std::FILE* in = name == "-" ? stdin : std::fopen(name.c_str(), "rb");
  if (!in) return false;
  unsigned char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  const bool ok = !std::ferror(in);
  if (in != stdin) std::fclose(in);
  return ok;
}

struct ChainDeleter {
  void operator()(TLD* node) const { delete node; }
};
using Chain = std::unique_ptr<TLD, ChainDeleter>;

// Where in `data` decoding fails, found by decoding one node at a time with the library:
// a node whose own header and body do not decode is the place; a node that decodes
// alone but not with its subtree leads into its body (walked as a loop, not by
// recursion: nesting may be as deep as the input is long). False when no node fails.
bool failingOffset(unsigned char* data, unsigned size, unsigned flags, unsigned& offset) {
  unsigned begin = 0;  // the sequence being walked: [begin, end)
  unsigned end = size;
  bool found = false;
  unsigned at = begin;
  while (at < end) {
    TLD* single = nullptr;
    if (TLD::Decode(data + at, &single, end - at, flags | TLD::TLD_OPTION_SINGLE_NODE) != TLD::TLD_ERROR_NONE) {
      offset = at;
      return true;
    }
    const Chain node(single);
    const unsigned header = node->GetHeaderLength();
    const unsigned length = node->GetTLDLength();
    TLD* whole = nullptr;
    if (TLD::Decode(data + at, &whole, length, flags) != TLD::TLD_ERROR_NONE) {
      // The node's header is sound: the fault lies in its embedded sequence, if anywhere.
      offset = at;
      found = true;
      begin = at + header;
      end = at + length;
      at = begin;
      continue;
    }
    delete whole;
    at += length;
  }
  return found;
}

bool parseTag(const char* text, unsigned& tag) {
  errno = 0;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text, &end, 0);
  if (errno != 0 || end == text || *end != '\0' || text[0] == '-' || value > std::numeric_limits<unsigned>::max()) {
    return false;
  }
  tag = static_cast<unsigned>(value);
  return true;
}

int dump(const std::string& name, unsigned flags, const std::vector<unsigned>& reveal) {
  std::vector<unsigned char> bytes;
  if (!readInput(name, bytes)) {
    std::fprintf(stderr, "tagwire-dump: %s: %s\n", name.c_str(), std::strerror(errno));
    return kUsage;
  }
  if (bytes.size() > std::numeric_limits<unsigned>::max()) {
    std::fprintf(stderr, "tagwire-dump: %s: longer than an encoded chain can be\n", name.c_str());
    return kUndecodable;
  }
  const unsigned size = static_cast<unsigned>(bytes.size());
  // Empty input is still input: the decoder gets a valid address and 0 bytes.
  unsigned char nothing = 0;
  unsigned char* data = bytes.empty() ? &nothing : bytes.data();
  TLD* first = nullptr;
  const TLD::TLD_ERROR error = TLD::Decode(data, &first, size, flags);
  if (error != TLD::TLD_ERROR_NONE) {
    unsigned offset = 0;
    if (size > 0 && failingOffset(data, size, flags, offset)) {
      std::fprintf(stderr, "tagwire-dump: %s: does not decode: %s (%d) at offset %u (0x%x)\n", name.c_str(),
                   errorName(error), static_cast<int>(error), offset, offset);
    } else {
      std::fprintf(stderr, "tagwire-dump: %s: does not decode: %s (%d)\n", name.c_str(), errorName(error),
                   static_cast<int>(error));
    }
    return kUndecodable;
  }
  const Chain chain(first);
  int status = kDumped;
  for (unsigned tag : reveal) {
    // Decoded nodes point into `bytes`, which lives until the dump is written.
    const TLD::TLD_ERROR revealed = chain->DecodeHiddenTag(tag, flags);
    if (revealed != TLD::TLD_ERROR_NONE) {
      std::fprintf(stderr, "tagwire-dump: %s: a hidden subtree with tag 0x%x (%u) does not decode: %s (%d)\n",
                   name.c_str(), tag, tag, errorName(revealed), static_cast<int>(revealed));
      status = kUndecodable;
    }
  }
  chain->Dump(std::cout);
  std::cout.flush();
  return std::cout ? status : kUsage;
}

}  // namespace

int main(int argc, char** argv) {
  switch (platform::standardOption(argc, argv)) {
    case platform::StandardOption::help: std::fputs(kUsageText, stdout); return 0;
    case platform::StandardOption::version: std::printf("tagwire-dump %s\n", SUITE_VERSION); return 0;
    case platform::StandardOption::none: break;
  }
  unsigned flags = 0;
  bool orderGiven = false;
  std::vector<unsigned> reveal;
  std::string input;
  bool haveInput = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--little-endian" || a == "--big-endian") {
      if (orderGiven) return usage();
      orderGiven = true;
      flags |= TLD::TLD_OPTION_EXPLICIT_ENDIAN | (a == "--little-endian" ? TLD::TLD_OPTION_LITTLE_ENDIAN : 0);
    } else if (a == "--reveal") {
      unsigned tag = 0;
      if (i + 1 >= argc || !parseTag(argv[i + 1], tag)) return usage();
      reveal.push_back(tag);
      ++i;
    } else if (a.size() > 1 && a[0] == '-') {
      return usage();
    } else if (!haveInput) {
      input = a;
      haveInput = true;
    } else {
      return usage();
    }
  }
  if (!haveInput) return usage();
  try {
    return dump(input, flags, reveal);
  } catch (TLD::TLD_ERROR error) {
    // Only an allocation failure can arrive here; the codec returns its errors.
    std::fprintf(stderr, "tagwire-dump: %s (%d)\n", errorName(error), static_cast<int>(error));
    return kUndecodable;
  }
}
