// VNTZipUtilityHelper: manifests and folder clean-up.
#include "parcelkit/VNTZipUtilityHelper.h"

#include <string>

#include "EntryPath.h"
#include "ManifestLines.h"
#include "parcelkit/VNTUnzipper.h"
#include "platform/file.h"
#include "platform/file_system.h"

VNTZipUtilityHelper::VNTZipUtilityHelper() = default;

VNTZipUtilityHelper::~VNTZipUtilityHelper() = default;

VNTZipUtilityHelper& VNTZipUtilityHelper::operator=(const VNTZipUtilityHelper&) { return *this; }

VNTSmrPtr<VNTValSlist<VNTString>> VNTZipUtilityHelper::getPackageFileNames(VNTString& errorText, VNTString lstFile,
                                                                           unsigned& errorCode) {
  VNTSmrPtr<VNTValSlist<VNTString>> names(new VNTValSlist<VNTString>());
  if (static_cast<char*>(lstFile) == nullptr || lstFile.length() == 0) {
    errorText = "'.lst' file is not specified.";
    errorCode = 0x5500;
    return names;
  }
  platform::File manifest;
  if (manifest.open(lstFile.str(), platform::FileAccess::read, platform::FileShare::readWrite,
                    platform::FileDisposition::openExisting) != platform::kErrorSuccess) {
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

VNTString VNTZipUtilityHelper::getListFile(VNTString folder, VNTString& errorText, unsigned& errorCode) {
  VNTSmrPtr<VNTValSlist<VNTString>> found = VNTUnzipper::searchFile(folder + "*.lst", errorText, errorCode);
  if (found->count() == 0) return folder;
  return folder + (*found)[0];
}

void VNTZipUtilityHelper::deleteLstFile(VNTString folder) { deleteFile(folder, "*.lst"); }

void VNTZipUtilityHelper::deleteFile(VNTString folder, VNTString pattern) {
  if (static_cast<char*>(folder) == nullptr || folder.length() == 0) return;
  if (!parcelkit::endsWithSeparator(folder.str())) folder += platform::kPathSeparator;
  const std::string searched = (folder + pattern).str();
  // Found names are bare: they belong to the folder the search looked in, which
  // a pattern with folders of its own (sub/*.lst) moves below `folder`.
  const std::string searchedFolder = searched.substr(0, searched.rfind(platform::kPathSeparator) + 1);
  VNTString ignoredText;
  unsigned ignoredCode = 0;
  VNTSmrPtr<VNTValSlist<VNTString>> found = VNTUnzipper::searchFile(searched.c_str(), ignoredText, ignoredCode);
  VNTValSlist<VNTString>::Cursor cursor(*found);
  while (cursor.next()) VNTUnzipper::deleteFile((searchedFolder + cursor.value().str()).c_str());
}
