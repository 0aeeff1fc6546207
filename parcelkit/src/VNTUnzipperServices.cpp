// VNTUnzipper's static services on package folders: deleting, recognising
// package files by extension, and wildcard searches.
#include <string>

#include "CallerText.h"
#include "EntryPath.h"
#include "parcelkit/VNTUnzipper.h"
#include "platform/file_system.h"
#include "platform/find_files.h"
#include "EmptyText.h"

namespace {

bool hasExtension(const VNTString& path, std::initializer_list<const char*> extensions) {
  std::string p;
  if (parcelkit::isEmpty(path) || !parcelkit::fromCaller(path, p)) return false;
  const VNTString ext(parcelkit::extensionPart(p));
  for (const char* candidate : extensions) {
    if (ext.compareTo(candidate, VNTString::exact) == 0) return true;
  }
  return false;
}

}  // namespace

bool VNTUnzipper::deleteFile(VNTString path) {
  std::string p;
  if (parcelkit::isEmpty(path) || !parcelkit::fromCaller(path, p)) return false;
  return platform::deleteFile(p) == platform::kErrorSuccess;
}

bool VNTUnzipper::isZipFile(VNTString path) { return hasExtension(path, {".pbu"}); }

bool VNTUnzipper::isNDUFile(VNTString path) { return hasExtension(path, {".ndu", ".ena", ".upf"}); }

VNTSmrPtr<VNTValSlist<VNTString>> VNTUnzipper::searchFile(VNTString pattern, VNTString& errorText,
                                                          unsigned& errorCode) {
  VNTSmrPtr<VNTValSlist<VNTString>> names(new VNTValSlist<VNTString>());
  platform::FileSearch search;
  std::string path, name, shown;
  // A pattern that is no text of the caller's code page names no file: 123,
  // as the system answers for a name it cannot take.
  const platform::Win32Error started = parcelkit::fromCaller(pattern, path)
                                           ? search.findFirst(path, name)
                                           : platform::kErrorInvalidName;
  if (started != platform::kErrorSuccess) {
    errorText = VNTString("GetFirstFile failed, error was ") + VNTString::itoa(started, 16);
    errorCode = 0x5502;
    return names;
  }
  // A name that the caller's code page cannot hold is left out: in any
  // other form it would name another file, or none.
  do {
    if (!name.empty() && parcelkit::toCaller(name, shown)) names->append(VNTString(shown));
  } while (search.findNext(name) == platform::kErrorSuccess);
  if (names->count() == 0) {
    errorText = VNTString("Can not find file -- ") + pattern;
    errorCode = 0x5503;
  }
  search.close();
  return names;
}
