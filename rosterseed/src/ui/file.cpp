#include "ui/file.h"

using platform::FileAccess;
using platform::FileDisposition;
using platform::FileShare;

CFile::~CFile() {
  if (m_file.isOpen()) m_file.close();
}

BOOL CFile::Open(const char* fileName, UINT openFlags, CFileException* error) {
  if (m_file.isOpen()) m_file.close();
  m_strFileName = fileName ? fileName : "";

  FileAccess access = FileAccess::read;
  switch (openFlags & 0x3u) {
    case modeWrite: access = FileAccess::write; break;
    case modeReadWrite: access = FileAccess::readWrite; break;
    default: break;
  }
  // This platform's locks know only "nobody else" and "readers"/"anyone";
  // denying only readers is taken as denying everyone.
  FileShare share = FileShare::none;
  switch (openFlags & 0x70u) {
    case shareDenyWrite: share = FileShare::read; break;
    case shareDenyNone: share = FileShare::readWrite; break;
    default: break;
  }
  FileDisposition disposition = FileDisposition::openExisting;
  if (openFlags & modeCreate) {
    // Create-or-truncate empties an existing file in place, so it keeps its
    // mode, owner and links, and a file that may not be written is refused.
    disposition =
        (openFlags & modeNoTruncate) ? FileDisposition::openAlways : FileDisposition::createOrTruncate;
  }

  // A new file is writable by its owner alone, whatever the umask; an existing one keeps its mode.
  platform::Win32Error e = m_file.open(m_strFileName, access, share, disposition, platform::FileLinks::follow,
                                       platform::NewFileWriters::ownerOnly);
  if (e != platform::kErrorSuccess) {
    if (error) {
      error->m_lOsError = static_cast<long>(e);
      error->m_cause = CFileException::OsErrorToException(static_cast<long>(e));
      error->m_strFileName = m_strFileName;
    }
    return FALSE;
  }
  return TRUE;
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from) {
  platform::SeekOrigin origin = from == end       ? platform::SeekOrigin::end
                                : from == current ? platform::SeekOrigin::current
                                                  : platform::SeekOrigin::begin;
  std::uint64_t position = 0;
  if (platform::Win32Error e = m_file.seek(offset, origin, &position)) ThrowOsError(e);
  return position;
}

UINT CFile::Read(void* buffer, UINT count) {
  std::size_t got = 0;
  if (platform::Win32Error e = m_file.read(buffer, count, got)) ThrowOsError(e);
  return static_cast<UINT>(got);
}

void CFile::Write(const void* buffer, UINT count) {
  std::size_t written = 0;
  if (count == 0) return;
  if (platform::Win32Error e = m_file.write(buffer, count, written)) ThrowOsError(e);
}

void CFile::Close() {
  if (platform::Win32Error e = m_file.close()) ThrowOsError(e);
}

void CFile::ThrowOsError(platform::Win32Error error) const {
  AfxThrowFileException(CFileException::OsErrorToException(static_cast<long>(error)),
                        static_cast<long>(error), m_strFileName);
}
