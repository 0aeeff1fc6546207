// VNTZipUtilityHelper: static operations on package folders: finding a
// folder's manifest (.lst), reading the package file names out of a manifest,
// and deleting a folder's files by wildcard pattern.
//
// A manifest is a text file. A line names a package file when its non-blank
// characters (blanks being spaces and tabs), from the start of the line, come
// to contain "File=" (letter case counts; #File= and MyFile= qualify,
// Filename= does not). The name is that text with the rest of the line after
// the "=", taken from its first "/" to its end, with double quotes trimmed
// from both ends: File = "/pkg/a.ndu" lists /pkg/a.ndu, File=sub/c.ena lists
// /c.ena, and a line without "/" lists nothing. Lines end at LF (a CR before it
// is dropped); a last line without a line end counts. A line longer than 511
// characters lists nothing and reading goes on after it; a read error ends the
// reading with the names read so far.
#pragma once

#include "parcelkit/ParcelKitExport.h"
#include "parcelkit/VNTNameList.h"
#include "vantoutilities/VNTString.h"

class PARCELKIT_API VNTZipUtilityHelper {
 public:
  ~VNTZipUtilityHelper();
  VNTZipUtilityHelper& operator=(const VNTZipUtilityHelper& other);

  // The names that the manifest `lstFile` lists, in the order of their lines,
  // repeats kept. Always a list, empty on failure: no path gives code 0x5500
  // and "'.lst' file is not specified."; a manifest that cannot be opened, or
  // is not an ordinary file (a device, a FIFO, directly or through a link),
  // 0x5501 and "Failed to open " followed by its path. On success the error
  // arguments keep what the caller put in them.
  static VNTSmrPtr<VNTValSlist<VNTString>> getPackageFileNames(VNTString& errorText, VNTString lstFile,
                                                               unsigned& errorCode);

  // The folder text followed by the first name that matches the folder text
  // followed directly by "*.lst" (no separator is inserted, so a folder meant
  // as a directory ends in one). Without a match, the folder text alone, with
  // the error arguments as VNTUnzipper::searchFile set them.
  static VNTString getListFile(VNTString folder, VNTString& errorText, unsigned& errorCode);

  // Deletes the folder's files that match "*.lst".
  static void deleteLstFile(VNTString folder);
  // Deletes the files of `folder` (a separator is added when it lacks one)
  // that match `pattern`; files that cannot be deleted stay. Nothing for an
  // empty folder text.
  static void deleteFile(VNTString folder, VNTString pattern);

 private:
  VNTZipUtilityHelper();
};
