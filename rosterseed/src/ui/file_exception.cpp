/*
 * Maps system error numbers to CFileException causes, builds the text a cause shows, and throws
 * file exceptions. ReportError shows any exception's text through AfxMessageBox.
 */
#include "ui/file_exception.h"

#include "platform/win32_error.h"
#include "ui/win_app.h"

int CException::ReportError(UINT type) const { return AfxMessageBox(GetErrorMessage(), type); }

// Several system errors fold into one cause: each of the four path and name errors gives badPath,
// and both disk-full errors give diskFull. Success gives none and any unlisted number gives
// genericException, so removeCurrentDir and directoryFull never come from here.
int CFileException::OsErrorToException(long osError) {
  switch (osError) {
    case platform::kErrorSuccess: return none;
    case platform::kErrorFileNotFound: return fileNotFound;
    case platform::kErrorPathNotFound:
    case platform::kErrorInvalidName:
    case platform::kErrorBadPathname:
    case platform::kErrorFilenameExcedRange: return badPath;
    case platform::kErrorTooManyOpenFiles: return tooManyOpenFiles;
    case platform::kErrorAccessDenied:
    case platform::kErrorWriteProtect: return accessDenied;
    case platform::kErrorInvalidHandle: return invalidFile;
    case platform::kErrorSharingViolation: return sharingViolation;
    case platform::kErrorLockViolation: return lockViolation;
    case platform::kErrorHandleDiskFull:
    case platform::kErrorDiskFull: return diskFull;
    case platform::kErrorHandleEof: return endOfFile;
    case platform::kErrorInvalidParameter: return badSeek;
    case platform::kErrorIoDevice:
    case platform::kErrorWriteFault:
    case platform::kErrorReadFault: return hardIO;
    default: return genericException;
  }
}

// The cause picks a sentence with the file name built in. Causes without a sentence of their own,
// such as none, removeCurrentDir and directoryFull, get the unexpected-error text.
CString CFileException::GetErrorMessage() const {
  const std::string& f = m_strFileName;
  std::string text;
  switch (m_cause) {
    case fileNotFound: text = f + " was not found."; break;
    case badPath: text = f + " contains an invalid path."; break;
    case tooManyOpenFiles: text = f + " could not be opened because there are too many open files."; break;
    case accessDenied: text = "Access to " + f + " was denied."; break;
    case invalidFile: text = "An unsupported operation was attempted on " + f + "."; break;
    case badSeek: text = "An error occurred while setting the file position of " + f + "."; break;
    case hardIO: text = "A hardware I/O error was reported while accessing " + f + "."; break;
    case sharingViolation: text = "A sharing violation occurred while accessing " + f + "."; break;
    case lockViolation: text = "A locking violation occurred while accessing " + f + "."; break;
    case diskFull: text = "There is not enough room on the disk to write " + f + "."; break;
    case endOfFile: text = "An attempt was made to access " + f + " past its end."; break;
    default: text = "An unexpected error occurred while accessing " + f + "."; break;
  }
  std::string system;
  // The system's text is added only for a non-zero error number whose text the platform can
  // supply. It goes on a new line after CR LF, which the terminal host turns into a plain LF.
  if (m_lOsError != 0 && platform::systemMessage(static_cast<platform::Win32Error>(m_lOsError), system)) {
    text += "\r\n" + system;
  }
  return CString(text);
}

// The exception is thrown by value as a CFileException, so a handler for CException catches it
// too.
void AfxThrowFileException(int cause, long osError, const std::string& fileName) {
  throw CFileException(cause, osError, fileName);
}
