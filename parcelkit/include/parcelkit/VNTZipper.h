// VNTZipper: creates one zip archive, adds files to it one by one or from a
// list of paths, and closes it.
//
// Every file is stored under its bare name (folders dropped), deflated at the
// default level, with its last-modification time in local time (MS-DOS time,
// 2-second steps, held to the years 1980 to 2107). The archive on disk is
// complete only after closeZip, which writes the central directory.
//
// Every operation reports failure by returning false; none logs and none
// throws. A failure while adding leaves earlier entries in place and the
// archive open; the caller still closes it.
//
// Copies share one archive. closeZip on any copy finishes the archive for all
// of them (the others then see a closed zipper); a copy that is destroyed,
// reopened or assigned over only gives up its share, and the last holder
// closes the archive, so it is closed exactly once. One zipper and its copies
// serve one thread at a time.
#pragma once

#include "parcelkit/ParcelKitExport.h"
#include "parcelkit/VNTNameList.h"
#include "vantoutilities/VNTString.h"

// What a zipper holds; defined inside the library, so that its layout is no part
// of the interface.
struct VNTZipperState;

class PARCELKIT_API VNTZipper {
 public:
  VNTZipper();
  // As the default, then openZip(archive, append) when the text is not empty;
  // the outcome shows in later calls.
  VNTZipper(VNTString archive, bool append);
  VNTZipper(const VNTZipper& other);
  VNTZipper& operator=(const VNTZipper& other);
  ~VNTZipper();

  // Gives up any archive held, then starts a new archive that takes the name
  // `archive` at closeZip, replacing a file or link of that name (never
  // writing through a link); until then an older file of that name stays as it
  // is. With `append` it writes a new archive after the bytes of an existing
  // ordinary file instead (a link or anything else there: false); append to a
  // missing file starts a new archive. The entries already in that file are not
  // part of the new archive's directory. False for an empty text, for a file
  // that another holder keeps without sharing, or when the file cannot be
  // created.
  bool openZip(VNTString archive, bool append);
  // Writes the central directory and closes, then gives a new archive its
  // name; false when either fails (a new archive is then removed and the name
  // keeps what it held). Closing a closed zipper returns true.
  bool closeZip();

  // Adds the file at `path` as one entry named by its last path element
  // (UTF-8 names flagged as such; zip64 from 4 GiB less 16 MiB on).
  // False when no archive is open, when the name or extension part is longer
  // than 255 characters, when the name holds a backslash or starts with a
  // drive-like "X:", when the file cannot be opened, is not an ordinary file
  // or is the archive being written, by any path or link (nothing is added
  // then), or when reading or compressing fails (the entry then holds what was
  // read).
  bool addFileToZip(VNTString path);
  // Adds each non-empty path of the list in order, stopping at the first that
  // fails. False for a null list or one without a usable path.
  bool addFilesToZip(VNTSmrPtr<VNTValSlist<VNTString>> files);

  // How many threads addFilesToZip uses: with more than 1, that many workers
  // deflate the next entries of the list while the calling thread writes them
  // in order, so the archive is byte for byte what the calling thread alone
  // writes. The deflated data waiting is bounded in memory (32 MiB over all
  // entries); what does not fit waits in temporary files beside the archive. 0 and 1 (the
  // default): all work on the calling thread. Other operations always run on
  // the calling thread.
  void setWorkers(unsigned workers);

  // Compresses `path` into `path` + ".zip" (created or replaced) and deletes
  // the source once the archive is complete under its name. On failure the
  // source stays and an existing archive of that name is left as it was.
  static bool zipFileAndDeleteOrig(const VNTString& path);

 private:
  VNTZipperState* _state;  // owned; copies share the open archive through it
};
