/*
 * Decodes stored entry names to UTF-8, maps both slash kinds to this platform's separator, refuses
 * names that leave the extraction folder, and splits or joins paths. The confinement check splits
 * only at kPathSeparator, so names must be normalised before it.
 */
#include "EntryPath.h"

#include <cctype>

#include "platform/file_system.h"
#include "platform/text.h"

namespace parcelkit {

using platform::kPathSeparator;

bool decodedEntryName(const std::string& stored, unsigned long flag, std::string& utf8) {
  constexpr unsigned long kUtf8NameFlag = 0x800;
  if (flag & kUtf8NameFlag) {
    utf8 = stored;
    return true;
  }
  return platform::oemToUtf8(stored, utf8);
}

std::string normalizedEntryName(const std::string& stored) {
  std::string name(stored);
  for (char& c : name) {
    if (c == '\\' || c == '/') c = kPathSeparator;
  }
  return name;
}

bool isConfinedEntryName(const std::string& name) {
  if (!name.empty() && name[0] == kPathSeparator) return false;
  // A letter and a colon, as in "C:x", name a drive even with no separator after them.
  if (name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':') return false;
  // Refuse ".." wherever it stands; never strip it (a.b/../x must not become a.b/x).
  std::string::size_type start = 0;
  // The <= also checks the element after the last separator. An empty name gives one empty element
  // and passes.
  while (start <= name.size()) {
    std::string::size_type end = name.find(kPathSeparator, start);
    if (end == std::string::npos) end = name.size();
    // Only an element that is exactly ".." is refused: "..." and "..a" compare unequal and pass.
    if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
    start = end + 1;
  }
  return true;
}

std::string::size_type lastSeparator(const std::string& path) {
  // Counts i down to 1 and tests i - 1, so the unsigned index never wraps below zero.
  for (std::string::size_type i = path.size(); i > 0; --i) {
    if (platform::isPathSeparator(path[i - 1])) return i - 1;
  }
  return std::string::npos;
}

bool endsWithSeparator(const std::string& path) {
  return !path.empty() && platform::isPathSeparator(path.back());
}

std::string fileNamePart(const std::string& path) {
  std::string::size_type slash = lastSeparator(path);
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string extensionPart(const std::string& path) {
  std::string name = fileNamePart(path);
  std::string::size_type dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string withoutExtension(const std::string& path) {
  // For "dir/a.tar.gz", extensionPart gives ".gz", so the result is "dir/a.tar". For "dir.x/file",
  // the last element has no dot, so the path comes back whole.
  return path.substr(0, path.size() - extensionPart(path).size());
}

std::string joinPath(const std::string& folder, const std::string& name) {
  if (endsWithSeparator(folder)) return folder + name;
  return folder + kPathSeparator + name;
}

}  // namespace parcelkit
