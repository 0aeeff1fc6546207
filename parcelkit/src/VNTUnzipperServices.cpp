// VNTUnzipper's static services on package folders: deleting, recognising
// package files by extension, and wildcard searches.
#include <string>

#include "EntryPath.h"
#include "parcelkit/VNTUnzipper.h"
#include "platform/file_system.h"
#include "platform/find_files.h"
#include "EmptyText.h"

namespace {

bool hasExtension(const VNTString& path, std::initializer_list<const char*> extensions) {
  if (parcelkit::isEmpty(path)) return false;
  const VNTString ext(parcelkit::extensionPart(path.str()));
  for (const char* candidate : extensions) {
    if (ext.compareTo(candidate, VNTString::exact) == 0) return true;
  }
  return false;
}

}  // namespace

bool VNTUnzipper::deleteFile(VNTString path) {
  if (parcelkit::isEmpty(path)) return false;
  return platform::deleteFile(path.str()) == platform::kErrorSuccess;
}

bool VNTUnzipper::isZipFile(VNTString path) { return hasExtension(path, {".pbu"}); }

bool VNTUnzipper::isNDUFile(VNTString path) { return hasExtension(path, {".ndu", ".ena", ".upf"}); }

VNTSmrPtr<VNTValSlist<VNTString>> VNTUnzipper::searchFile(VNTString pattern, VNTString& errorText,
                                                          unsigned& errorCode) {
  VNTSmrPtr<VNTValSlist<VNTString>> names(new VNTValSlist<VNTString>());
  platform::FileSearch search;
  std::string name;
  if (search.findFirst(pattern.str(), name) != platform::kErrorSuccess) {
    errorText = VNTString("GetFirstFile failed, error was ") + VNTString::itoa(platform::lastError(), 16);
    errorCode = 0x5502;
    return names;
  }
  do {
    if (!name.empty()) names->append(VNTString(name));
  } while (search.findNext(name) == platform::kErrorSuccess);
  if (names->count() == 0) {
    errorText = VNTString("Can not find file -- ") + pattern;
    errorCode = 0x5503;
  }
  search.close();
  return names;
}
