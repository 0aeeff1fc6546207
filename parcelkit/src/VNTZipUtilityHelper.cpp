// VNTZipUtilityHelper: manifests and folder clean-up.
#include "parcelkit/VNTZipUtilityHelper.h"

#include <string>

#include "CallerText.h"
#include "EntryPath.h"
#include "ManifestLines.h"
#include "parcelkit/VNTUnzipper.h"
#include "platform/file.h"
#include "platform/file_system.h"
#include "EmptyText.h"

VNTZipUtilityHelper::VNTZipUtilityHelper() = default;

VNTZipUtilityHelper::~VNTZipUtilityHelper() = default;

VNTZipUtilityHelper& VNTZipUtilityHelper::operator=(const VNTZipUtilityHelper&) { return *this; }

VNTSmrPtr<VNTValSlist<VNTString>> VNTZipUtilityHelper::getPackageFileNames(VNTString& errorText,
                                                                           VNTString lstFile,
                                                                           unsigned& errorCode) {
  VNTSmrPtr<VNTValSlist<VNTString>> names(new VNTValSlist<VNTString>());
  if (parcelkit::isEmpty(lstFile)) {
    errorText = "'.lst' file is not specified.";
    errorCode = 0x5500;
    return names;
  }
  // Only an ordinary file has an end that comes: a device (/dev/zero) or a
  // FIFO at the manifest's name, or behind a link there, would keep the
  // reading going for ever; it does not open.
  platform::File manifest;
  std::string path;
  if (!parcelkit::fromCaller(lstFile, path) ||
      manifest.open(path, platform::FileAccess::read, platform::FileShare::readWrite,
                    platform::FileDisposition::openExisting) != platform::kErrorSuccess ||
      !manifest.isRegularFile()) {
    errorText = VNTString("Failed to open ") + lstFile;
    errorCode = 0x5501;
    return names;
  }
  parcelkit::ManifestLines lines([&manifest](char* buffer, std::size_t size, std::size_t& got) {
    return manifest.read(buffer, size, got);
  });
  std::string line;
  VNTString name;
  while (lines.next(line)) {
    if (parcelkit::listedFileName(line, name)) names->append(name);
  }
  manifest.close();
  return names;
}

namespace {

// The folder that a search on `pattern` looks in, with its separator: the
// found names are bare names of that folder.
std::string searchedFolder(const std::string& pattern) {
  return pattern.substr(0, parcelkit::lastSeparator(pattern) + 1);
}

}  // namespace

VNTString VNTZipUtilityHelper::getListFile(VNTString folder, VNTString& errorText, unsigned& errorCode) {
  const VNTString pattern = folder + "*.lst";
  VNTSmrPtr<VNTValSlist<VNTString>> found = VNTUnzipper::searchFile(pattern, errorText, errorCode);
  if (found->count() == 0) return folder;
  // For a folder text with a separator at its end this is that text and the
  // name; for one without (/srv/pkg searches /srv/pkg*.lst) the manifest's
  // real path, /srv/pkgz.lst, not the folder text and the name run together.
  return VNTString(searchedFolder(pattern.str())) + (*found)[0];
}

void VNTZipUtilityHelper::deleteLstFile(VNTString folder) { deleteFile(folder, "*.lst"); }

void VNTZipUtilityHelper::deleteFile(VNTString folder, VNTString pattern) {
  if (parcelkit::isEmpty(folder)) return;
  if (!parcelkit::endsWithSeparator(folder.str())) folder += platform::kPathSeparator;
  const std::string searched = (folder + pattern).str();
  // A pattern with folders of its own (sub/*.lst) searches below `folder`; the
  // names found are deleted there, never in `folder` itself.
  const std::string inFolder = searchedFolder(searched);
  VNTString ignoredText;
  unsigned ignoredCode = 0;
  VNTSmrPtr<VNTValSlist<VNTString>> found =
      VNTUnzipper::searchFile(searched.c_str(), ignoredText, ignoredCode);
  VNTValSlist<VNTString>::Cursor cursor(*found);
  while (cursor.next()) VNTUnzipper::deleteFile((inFolder + cursor.value().str()).c_str());
}
