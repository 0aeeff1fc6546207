// CFile: binary file access with the framework's open flags. Open reports
// failure through its result and a CFileException; Seek, Read, Write and Close
// raise a CFileException. Text-mode translation does not exist: every file is
// written byte for byte.
#pragma once

#include "platform/file.h"
#include "ui/cstring.h"
#include "ui/file_exception.h"

class CFile {
 public:
  enum OpenFlags : UINT {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeNoInherit = 0x0080,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
    typeText = 0x4000,
    typeBinary = 0x8000,
  };
  enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };

  CFile() = default;
  virtual ~CFile();  // closes an open file; errors on the way are dropped
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  // Opens `fileName`. modeCreate makes the file (emptying one that exists,
  // unless modeNoTruncate is given); without it the file must exist.
  // shareExclusive and shareCompat take the file without sharing. A file made
  // here may be read by everyone and written by its owner alone (0644 at most).
  virtual BOOL Open(const char* fileName, UINT openFlags, CFileException* error = nullptr);
  virtual ULONGLONG Seek(LONGLONG offset, UINT from);
  ULONGLONG SeekToEnd() { return Seek(0, end); }
  virtual UINT Read(void* buffer, UINT count);
  virtual void Write(const void* buffer, UINT count);
  virtual void Close();

  BOOL IsOpen() const noexcept { return m_file.isOpen(); }
  const CString& GetFilePath() const noexcept { return m_strFileName; }

 private:
  [[noreturn]] void ThrowOsError(platform::Win32Error error) const;

  platform::File m_file;
  CString m_strFileName;
};
