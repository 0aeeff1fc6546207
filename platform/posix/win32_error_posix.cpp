// errno to Win32 numbers. POSIX only.
#include <sys/stat.h>

#include <cerrno>

#include "posix_support.h"
#include "platform/win32_error.h"

namespace platform {

// Values without a case below, such as ECONNRESET, become kErrorGenFailure.
Win32Error errorFromErrno(int err) noexcept {
  switch (err) {
    case 0: return kErrorSuccess;
    case ENOENT: return kErrorFileNotFound;
    case ENOTDIR: return kErrorPathNotFound;
    case EACCES:
    case EPERM:
    // Opening a folder where a file is expected is reported as access denied.
    case EISDIR: return kErrorAccessDenied;
    case EMFILE:
    case ENFILE: return kErrorTooManyOpenFiles;
    case EBADF: return kErrorInvalidHandle;
    case ENOMEM: return kErrorNotEnoughMemory;
    case EXDEV: return kErrorNotSameDevice;
    case EROFS: return kErrorWriteProtect;
    case EAGAIN:  // a lock held elsewhere (EWOULDBLOCK has the same value here)
    case ETXTBSY: return kErrorSharingViolation;
    case ENOTSUP: return kErrorNotSupported;
    case ENOSYS: return kErrorCallNotImplemented;
    case EEXIST: return kErrorAlreadyExists;
    case EINVAL: return kErrorInvalidParameter;
    case EPIPE: return kErrorBrokenPipe;
    case ENOSPC:
    case EDQUOT: return kErrorDiskFull;
    case ENOTEMPTY: return kErrorDirNotEmpty;
    case EBUSY: return kErrorBusy;
    case ENAMETOOLONG: return kErrorFilenameExcedRange;
    case EFBIG: return kErrorFileTooLarge;
    case EILSEQ: return kErrorNoUnicodeTranslation;
    case EIO: return kErrorIoDevice;
    case ELOOP: return kErrorCantResolveFilename;
    default: return kErrorGenFailure;
  }
}

// Win32 tells a missing file from a missing folder on the way to it; ENOENT and ENOTDIR are split
// by whether the parent exists as a folder, and any other errno maps as above.
Win32Error errorFromErrnoForPath(int err, const std::string& path) {
  if (err != ENOENT && err != ENOTDIR) return errorFromErrno(err);
  // Strip trailing separators, then the last component: what remains must be a folder.
  std::string::size_type end = path.find_last_not_of('/');
  // An empty path or one of only separators has no last component to miss.
  if (end == std::string::npos) return kErrorPathNotFound;
  std::string::size_type slash = path.rfind('/', end);
  if (slash == std::string::npos) return kErrorFileNotFound;  // relative name in the current folder
  // For "/a/b/" the end is at 'b' (index 3) and the slash at index 2, so the parent is "/a"; for
  // "/x" the slash is at 0 and the parent is "/".
  std::string parent = slash == 0 ? "/" : path.substr(0, slash);
  struct stat st;
  // The parent is missing or is not a folder when stat fails or finds another kind of file.
  if (::stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return kErrorFileNotFound;
  return kErrorPathNotFound;
}

}  // namespace platform
