// What the POSIX half's files share: errno turned into the suite's Win32 numbers,
// system calls retried after a signal, writes carried through to the last byte, and
// what finds stranded temporaries, and files made without a name.
#pragma once

#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/win32_error.h"

namespace platform {

// Maps an errno value to its Win32 number. ENOENT maps to kErrorFileNotFound;
// use errorFromErrnoForPath when the path is known, to tell a missing last
// component (2) from a missing folder on the way (3).
Win32Error errorFromErrno(int err) noexcept;

// As errorFromErrno, but ENOENT and ENOTDIR are refined by looking at `path`:
// when the folder that should hold the last component exists, the file is
// missing (2); otherwise the path is (3).
Win32Error errorFromErrnoForPath(int err, const std::string& path);

// Whether the process `pid` has ended; never true for this process. Temporaries whose
// names carry the number of an ended process were stranded by a killed run.
bool processHasEnded(long pid);

// The names in the folder open as `folderFd` (find_files_posix.cpp); none when it
// cannot be listed.
std::vector<std::string> folderEntryNames(int folderFd);

// A file for writing in the folder open as `folderFd` without any name (O_TMPFILE):
// gone when closed unless linkUnnamedFile names it first, and never stranded. -1 with
// errno set on failure; EOPNOTSUPP, EISDIR or EINVAL where the kernel or the file
// system makes no such files.
int openUnnamedFile(int folderFd, mode_t mode);

// Gives the file of openUnnamedFile the name `name` in the folder open as `folderFd`;
// linkat(2) never replaces, so a name that exists fails with EEXIST. 0 or -1 with
// errno set.
int linkUnnamedFile(int fd, int folderFd, const char* name);

// Calls `call` again for as long as it fails with EINTR, and returns its last
// result. `call` is a system call in the usual form: negative (-1) on failure,
// with errno set.
template <typename Call>
auto retryOnInterrupt(Call call) -> decltype(call()) {
  decltype(call()) result;
  do {
    result = call();
  } while (result < 0 && errno == EINTR);
  return result;
}

// Nothing to check before each write.
struct NoCheckBeforeWrite {
  Win32Error operator()() const noexcept { return kErrorSuccess; }
};

// Writes `size` bytes through `writeSome(done)`, a write(2)-like call that writes
// from byte `done` on and returns how many bytes it took (or -1 with errno set),
// until every byte is written: short writes go on, signals are retried. `done`
// counts the bytes written, also when a write fails. `beforeEachWrite` runs before
// every write and stops the loop with the error it returns (an injected fault).
// A write that takes nothing is a full disk.
template <typename WriteSome, typename Check = NoCheckBeforeWrite>
Win32Error writeEverything(std::size_t size, std::size_t& done, WriteSome writeSome,
                           Check beforeEachWrite = {}) {
  done = 0;
  while (done < size) {
    if (Win32Error refused = beforeEachWrite()) return refused;
    const ssize_t n = retryOnInterrupt([&] { return static_cast<ssize_t>(writeSome(done)); });
    if (n < 0) return errorFromErrno(errno);
    if (n == 0) return kErrorDiskFull;
    done += static_cast<std::size_t>(n);
  }
  return kErrorSuccess;
}

}  // namespace platform
