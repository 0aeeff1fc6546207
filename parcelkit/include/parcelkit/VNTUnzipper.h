// VNTUnzipper: opens one zip archive (a package bundle), walks and describes its
// entries and extracts them into a folder, each file with the entry's time stamp.
//
// Every operation reports failure by returning false (0 for counts); none
// throws. openZip, both unzip operations, unzipTo and unzipFile log each step
// through VNTLog::log with a tag text that begins "NDU:". Paths use this
// platform's separator; inside entry names '\' separates too.
//
// Extraction is confined to the target folder: an entry whose name is absolute,
// starts with a drive designator or has a ".." element is refused and logged,
// and no folder below the target is entered through a link (the target itself
// may be one). Only stored (0) and deflated (8) entries without encryption are
// extracted; others fail before anything is written. Each file is written under
// a temporary name and takes its name only with exactly its declared length and
// its CRC, so a failed entry keeps an older file of that name. An archive whose
// entries share data is refused before anything is written. Entries of 4 GiB
// and more (zip64) are read. Paths longer than 259 characters fail cleanly. A
// failed extraction keeps the entries written before the failure.
//
// Copies share one archive handle and one entry cursor; the archive is closed
// when the last copy closes it or is destroyed. One unzipper and its copies
// serve one thread at a time (setWorkers lets an extraction use more inside).
#pragma once

#include "parcelkit/ParcelKitExport.h"
#include "parcelkit/UZ_FileInfo.h"
#include "parcelkit/VNTNameList.h"
#include "vantoutilities/VNTString.h"

// What an unzipper holds; defined inside the library, so that its layout is no
// part of the interface.
struct VNTUnzipperState;

class PARCELKIT_API VNTUnzipper {
 public:
  VNTUnzipper();
  // As the default, then openZip(archive); the outcome shows in later calls.
  explicit VNTUnzipper(VNTString archive);
  VNTUnzipper(const VNTUnzipper& other);
  // Takes the other's archive and output folder; this unzipper's own share of
  // its previous archive is released (closing it when no other copy holds it).
  VNTUnzipper& operator=(const VNTUnzipper& other);
  virtual ~VNTUnzipper();

  // Closes any open archive, then opens `archive`; the output folder becomes the
  // archive's full path without its extension. An archive of just an end record
  // (no entries) opens as an empty archive.
  bool openZip(VNTString archive);
  // False when no archive was open or closing it failed; the output folder is
  // emptied in every case.
  bool closeZip();

  // False, changing nothing, when `folder` names an existing non-folder; else
  // keeps its first 259 characters and creates it.
  bool setOutputFolder(VNTString folder);

  // Extracts every entry into the output folder. A folder that openZip derived
  // from the archive's name must not be a link (logged, false); one that
  // setOutputFolder named may be.
  bool unzip(bool flatten);
  // Opens `archive`, extracts every entry into `folder`, closes.
  static bool unzip(VNTString archive, VNTString folder, bool flatten);
  // Extracts every entry into `folder`, stopping at the first entry that fails.
  bool unzipTo(VNTString folder, bool flatten);
  // How many threads unzip(flatten) and unzipTo use to extract every entry: with
  // more than 1, the calling thread walks the entries in order (refusals,
  // folders, the log) while that many workers write the files, each under a
  // temporary name until it is whole; the tree and the log are those of the
  // calling thread alone. 0 and 1 (the default): all work on the calling
  // thread. Other operations always run on the calling thread.
  void setWorkers(unsigned workers);

  // Extracts the current entry; a null folder means the output folder. With
  // flatten a file lands in the folder under its bare name; folder entries keep
  // their stored path either way.
  bool unzipFile(VNTString folder, bool flatten);

  // The entries the directory announces; 0 also when their number does not
  // fit (extraction then fails rather than walk a count cut short).
  unsigned getFileCount();
  bool getFileInfo(UZ_FileInfo& info);
  // Makes the entry at a zero-based index current, then reads it.
  bool getFileInfo(unsigned index, UZ_FileInfo& info);

  // Move to the first (next) entry; with an extension (without its dot, any
  // letter case) keep moving until an entry with that extension is current.
  // False when the entries run out, the last entry then staying current.
  bool gotoFirstFile(const char* extension);
  bool gotoNextFile(const char* extension);
  bool gotoFile(unsigned index);

  // Creates `folder` and every missing folder above it; true when it exists as a folder.
  bool createFolder(VNTString folder);

  static bool deleteFile(VNTString path);
  // ".pbu" (letter case counts).
  static bool isZipFile(VNTString path);
  // ".ndu", ".ena", ".upf" (letter case counts).
  static bool isNDUFile(VNTString path);
  // The bare names that match `pattern` (wildcards * and ? in its last element),
  // folders and "." and ".." included, in the order the search reports them.
  // Failure to start the search: empty list, code 0x5502 and "GetFirstFile
  // failed, error was " with the system error number in base 16. Nothing
  // found: code 0x5503 and "Can not find file -- " with the pattern. On success
  // the error arguments are left untouched.
  static VNTSmrPtr<VNTValSlist<VNTString>> searchFile(VNTString pattern, VNTString& errorText,
                                                      unsigned& errorCode);

 protected:
  // Creates the folders above `path`; false for a path without a separator.
  bool createFilePath(const char* path);
  // Gives `path` the MS-DOS local time `dosDateTime` (date high, time low),
  // converted to UTC, as last-write time (and creation time where the platform
  // can set it), keeping its last-access time.
  bool setFileModTime(const char* path, unsigned long dosDateTime);

 private:
  bool isOpen() const;
  bool seekExtension(const char* extension);
  // `entryName` and `folder` in UTF-8, the library's own text.
  bool extractCurrent(const UZ_FileInfo& info, const char* entryName, const VNTString& folder, bool flatten);

  VNTUnzipperState* _state;  // owned; copies share the open archive through it
};
