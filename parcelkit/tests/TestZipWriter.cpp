/*
 * Writes a zip archive from a JSON entry list. Reader parses the list into Entry values. For each
 * entry, its local header and data go to `bytes`, while its directory record, which points back at
 * that header's offset, goes to `directory`. The directory and the end record are appended after
 * the last entry, and the whole archive goes to disk in one write.
 */
#include "TestZipWriter.h"

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <random>
#include <vector>

namespace parcelkit_test {
namespace {

struct Entry {
  std::string name;
  std::string data;
  std::string method = "deflated";
  // Year, month, day, hour, minute and second; DOS time keeps the second halved.
  int date[6] = {2020, 1, 2, 3, 4, 6};
  std::uint32_t attr = 0;
  bool oem = false;  // the name's bytes are in the OEM code page: no UTF-8 flag
};

// Just enough JSON for the entry lists: arrays, objects, strings with their
// escapes, and non-negative integers.
class Reader {
 public:
  explicit Reader(const std::string& text) : text_(text) {}

  // The text must be one array of objects with only whitespace after it; an empty array gives no
  // entries.
  bool entries(std::vector<Entry>& out) {
    if (!expect('[')) return false;
    if (peek() == ']') return expect(']') && end();
    do {
      Entry e;
      if (!entry(e)) return false;
      out.push_back(e);
    } while (accept(','));
    return expect(']') && end();
  }

 private:
  // Keys may come in any order, except that size seeds its bytes from the name read so far, so
  // name must come first for them to depend on it. A later data replaces what size made, and an
  // unknown key fails the list.
  bool entry(Entry& e) {
    if (!expect('{')) return false;
    if (peek() == '}') return expect('}');
    do {
      std::string key;
      if (!string(key) || !expect(':')) return false;
      if (key == "name" || key == "data" || key == "method") {
        std::string& field = key == "name" ? e.name : key == "data" ? e.data : e.method;
        if (!string(field)) return false;
      } else if (key == "size") {
        unsigned long size = 0;
        if (!number(size)) return false;
        // Bytes that barely compress, the same for the same name.
        std::seed_seq seed(e.name.begin(), e.name.end());
        std::mt19937 random(seed);
        e.data.resize(size);
        // Each mt19937 output is cut to its low byte, so the same name and size give the same
        // bytes.
        for (char& c : e.data) c = static_cast<char>(random() & 0xFF);
      } else if (key == "oem") {
        unsigned long oem = 0;
        if (!number(oem)) return false;
        e.oem = oem != 0;
      } else if (key == "attr") {
        unsigned long attr = 0;
        if (!number(attr)) return false;
        e.attr = static_cast<std::uint32_t>(attr);
      } else if (key == "date") {
        if (!expect('[')) return false;
        for (int i = 0; i < 6; ++i) {
          unsigned long part = 0;
          if ((i > 0 && !expect(',')) || !number(part)) return false;
          e.date[i] = static_cast<int>(part);
        }
        if (!expect(']')) return false;
      } else {
        return false;
      }
    } while (accept(','));
    return expect('}');
  }

  bool string(std::string& out) {
    out.clear();
    if (!expect('"')) return false;
    while (at_ < text_.size() && text_[at_] != '"') {
      char c = text_[at_++];
      if (c != '\\') {
        out += c;
        continue;
      }
      if (at_ >= text_.size()) return false;
      c = text_[at_++];
      switch (c) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'u': {
          if (at_ + 4 > text_.size()) return false;
          const unsigned long code = std::stoul(text_.substr(at_, 4), nullptr, 16);
          at_ += 4;
          if (code >= 0x80) return false;  // the lists use control characters only
          out += static_cast<char>(code);
          break;
        }
        default: out += c;  // \" \\ \/
      }
    }
    return expect('"');
  }

  // Digits only, with no sign, fraction or exponent.
  bool number(unsigned long& out) {
    skip();
    const std::size_t start = at_;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
    if (at_ == start) return false;
    out = std::stoul(text_.substr(start, at_ - start));
    return true;
  }

  void skip() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\t')) ++at_;
  }
  char peek() {
    skip();
    return at_ < text_.size() ? text_[at_] : '\0';
  }
  bool accept(char c) {
    if (peek() != c) return false;
    ++at_;
    return true;
  }
  // The same as accept; both skip whitespace first, so any token may be preceded by it.
  bool expect(char c) { return accept(c); }
  bool end() {
    skip();
    return at_ == text_.size();
  }

  // Held by reference, so the text must outlive the Reader, as the argument does in writeTestZip.
  const std::string& text_;
  std::size_t at_ = 0;
};

// Little-endian, as zip fields are.
void put16(std::string& out, unsigned value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}
void put32(std::string& out, std::uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

// One deflate call with Z_FINISH: deflateBound sizes the output for the whole stream, so it must
// end with Z_STREAM_END. Z_DEFAULT_COMPRESSION is level 6.
bool rawDeflate(const std::string& data, std::string& out) {
  z_stream z{};
  if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    return false;
  out.resize(deflateBound(&z, static_cast<uLong>(data.size())));
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(&out[0]);
  z.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return result == Z_STREAM_END;
}

}  // namespace

bool writeTestZip(const std::filesystem::path& archive, const std::string& entriesJson, std::string& error) {
  std::vector<Entry> entries;
  if (!Reader(entriesJson).entries(entries)) {
    error = "cannot read the entry list: " + entriesJson;
    return false;
  }
  std::string bytes, directory;
  for (const Entry& e : entries) {
    // Deflate (8), needing version 2.0, unless the method says otherwise; an unknown method name
    // fails as if it could not be compressed.
    unsigned method = 8, needed = 20;
    std::string stored;
    if (e.method == "stored") {
      method = 0;
      stored = e.data;
    } else if (e.method == "bzip2") {
      // Never inflated by the tests: the unzipper refuses the method first.
      method = 12;
      // Version 4.6, which bzip2 entries need.
      needed = 46;
      stored = e.data;
    } else if (e.method != "deflated" || !rawDeflate(e.data, stored)) {
      error = "cannot compress " + e.name;
      return false;
    }
    // The CRC covers the uncompressed data, whatever the method.
    const std::uint32_t crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(e.data.data()), static_cast<uInt>(e.data.size())));
    // The default date 2020-01-02 03:04:06 gives dosTime 3<<11 | 4<<5 | 3 = 6275 and dosDate 40<<9
    // | 1<<5 | 2 = 20514.
    const unsigned dosTime = (e.date[3] << 11) | (e.date[4] << 5) | (e.date[5] / 2);
    const unsigned dosDate = ((e.date[0] - 1980) << 9) | (e.date[1] << 5) | e.date[2];
    bool utf8 = false;
    // Any byte at or above 0x80 sets the flag unless the entry is marked OEM; a pure-ASCII name
    // never gets it.
    for (unsigned char c : e.name) utf8 = utf8 || (c >= 0x80 && !e.oem);
    const unsigned flags = utf8 ? 0x800 : 0;
    // The local header's position, which the directory record points back at.
    const std::uint32_t offset = static_cast<std::uint32_t>(bytes.size());

    put32(bytes, 0x04034b50);
    put16(bytes, needed);
    put16(bytes, flags);
    put16(bytes, method);
    put16(bytes, dosTime);
    put16(bytes, dosDate);
    put32(bytes, crc);
    put32(bytes, static_cast<std::uint32_t>(stored.size()));
    put32(bytes, static_cast<std::uint32_t>(e.data.size()));
    put16(bytes, static_cast<unsigned>(e.name.size()));
    put16(bytes, 0);
    bytes += e.name;
    bytes += stored;

    put32(directory, 0x02014b50);
    put16(directory, 20);  // made by MS-DOS, version 2.0
    put16(directory, needed);
    put16(directory, flags);
    put16(directory, method);
    put16(directory, dosTime);
    put16(directory, dosDate);
    put32(directory, crc);
    put32(directory, static_cast<std::uint32_t>(stored.size()));
    put32(directory, static_cast<std::uint32_t>(e.data.size()));
    put16(directory, static_cast<unsigned>(e.name.size()));
    put16(directory, 0);  // extra field
    put16(directory, 0);  // comment
    put16(directory, 0);  // disk
    put16(directory, 0);  // internal attributes
    put32(directory, e.attr);
    put32(directory, offset);
    directory += e.name;
  }
  // The directory starts after the last entry's data; its start and length go into the end record.
  const std::uint32_t directoryStart = static_cast<std::uint32_t>(bytes.size());
  bytes += directory;
  put32(bytes, 0x06054b50);
  put16(bytes, 0);
  put16(bytes, 0);
  // Entries on this disk and in all, the same number, since there is one disk.
  put16(bytes, static_cast<unsigned>(entries.size()));
  put16(bytes, static_cast<unsigned>(entries.size()));
  put32(bytes, static_cast<std::uint32_t>(directory.size()));
  put32(bytes, directoryStart);
  put16(bytes, 0);
  std::ofstream out(archive, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing before the check catches a failed flush along with a failed open or write.
  out.close();
  if (!out) {
    error = "cannot write " + archive.string();
    return false;
  }
  return true;
}

}  // namespace parcelkit_test
