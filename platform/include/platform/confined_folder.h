// A folder tree below one root folder, in which folders are entered and
// created, and files written, without ever following a symbolic link.
//
// The root itself is named by the caller and may be a link. Every element
// below it is entered from the descriptor of its parent, so a link planted
// anywhere below the root, even while the work runs, cannot lead a write out
// of the tree: a link where a folder is expected gives
// kErrorCantResolveFilename.
//
// Files are written whole or not at all: a new file is made without its real
// name (on Linux without any name, elsewhere under a temporary name in its
// folder) and takes that name only by commitFile, which puts it over whatever
// held the name (a link there is replaced, never followed). Relative paths use
// this platform's separator; "." elements are skipped and ".." elements
// refused with kErrorBadPathname.
//
// On POSIX folders made here are 0755 and files 0644 (0755 when asked for an
// executable), narrowed by the umask: never group- or other-writable, never
// set-user-ID, set-group-ID or sticky. Temporary names are
// ".NAME.PID.N.part"; the first file a tree makes in a folder it did not
// create removes the temporaries of processes that have ended there (a
// killed run's debris). A file made without a
// name never strands: it is gone with the process that made it.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/win32_error.h"

namespace platform {

class ConfinedFolder {
 public:
  ConfinedFolder() = default;
  ~ConfinedFolder();
  ConfinedFolder(const ConfinedFolder&) = delete;
  ConfinedFolder& operator=(const ConfinedFolder&) = delete;

  // Opens the root folder. A link there is followed when the caller chose the
  // root; with FileLinks::noFollow (a root that the caller did not name) a
  // link or a file at the root gives kErrorCantResolveFilename.
  Win32Error open(const std::string& root, FileLinks links = FileLinks::follow);
  bool isOpen() const noexcept { return root_ != File::kNoHandle; }
  void close();

  // Enters the folder at `relative` below the root, creating each missing
  // element; an empty text is the root itself. The folder entered last is
  // kept, so that the files of one folder do not walk the tree again.
  Win32Error makeFolders(const std::string& relative);

  // Creates an empty file for writing in the folder that makeFolders entered
  // last, held without sharing and not yet at its name. `temporary` receives
  // its temporary name, or an empty text where the system made it without a
  // name; either way it is what commitFile and discardFile take. `executable`
  // asks for a program's permissions where the system has them.
  Win32Error createTemporary(const std::string& baseName, File& file, std::string& temporary,
                             bool executable = false);

  // Closes the file made by createTemporary and gives it the name `baseName`
  // in its folder. On any failure the new file is gone and what held the name
  // stays: a folder of that name gives kErrorAccessDenied. On POSIX the file
  // takes the name whatever locks others hold on the older one (a reader keeps
  // the older file it has open); on Windows a file that another holder keeps
  // without sharing gives kErrorSharingViolation.
  Win32Error commitFile(File& file, const std::string& temporary, const std::string& baseName);

  // Closes the file made by createTemporary and removes it.
  void discardFile(File& file, const std::string& temporary);

 private:
  File::NativeHandle folder() const noexcept;  // the folder entered last, or the root
  const std::string& folderPath() const;       // its path on the root's resolved path

  // The system's handles: the root, and the folders entered below it, every
  // level from the root down (POSIX keeps at most a few dozen levels, and
  // walks a deeper path from the root again), so that the next folder is
  // entered from the levels both share. Windows keeps them open also so that
  // none of them can be moved or replaced while in use.
  File::NativeHandle root_ = File::kNoHandle;
  std::vector<File::NativeHandle> entered_;
  std::vector<std::string> currentElements_;  // the elements of the folder entered last
  std::string currentPath_;                   // its relative path as given
  std::string currentFolderPath_;             // its path on the root's resolved path ("." dropped)
  std::string rootPath_;  // the root as the system resolved it (Windows builds paths on it)
  std::set<std::string> swept_;  // the folders (by path) cleared of ended runs' temporaries, or made here
  bool unnamedFiles_ = true;  // the system has not yet refused to make a file without a name
};

}  // namespace platform
