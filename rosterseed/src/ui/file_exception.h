// Framework exceptions. A handler's exception that nobody catches is reported
// by the dialog that ran the handler (CException::ReportError).
#pragma once

#include <string>

#include "ui/cstring.h"

class CException {
 public:
  virtual ~CException() = default;
  virtual CString GetErrorMessage() const = 0;
  // Shows the message in a box with the program's caption; returns the answer.
  int ReportError(UINT type = MB_OK | MB_ICONEXCLAMATION) const;
};

class CFileException : public CException {
 public:
  enum Cause {
    none,
    genericException,
    fileNotFound,
    badPath,
    tooManyOpenFiles,
    accessDenied,
    invalidFile,
    removeCurrentDir,
    directoryFull,
    badSeek,
    hardIO,
    sharingViolation,
    lockViolation,
    diskFull,
    endOfFile,
  };

  CFileException(int cause = none, long osError = 0, const std::string& fileName = std::string())
      : m_cause(cause), m_lOsError(osError), m_strFileName(fileName) {}

  // The cause that a system error number stands for.
  static int OsErrorToException(long osError);

  // What went wrong, naming the file, then the system's text for the error.
  CString GetErrorMessage() const override;

  int m_cause;
  long m_lOsError;
  CString m_strFileName;
};

[[noreturn]] void AfxThrowFileException(int cause, long osError, const std::string& fileName);
