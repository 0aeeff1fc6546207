// Win32 error numbers: the vocabulary of the suite's messages and exit statuses.
//
// Every platform service reports failure as one of these numbers, so the numbers
// that the programs print are the same on every system.
//
// The one error channel: a service that can fail returns its Win32Error,
// kErrorSuccess (0) or the reason it failed. Nothing else keeps it: the layer has
// no per-thread "last error", so a caller that needs the number later keeps the
// value it was given.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

using Win32Error = std::uint32_t;

// The numbers the suite uses; values as the system defines them.
enum : Win32Error {
  kErrorSuccess = 0,
  kErrorInvalidFunction = 1,
  kErrorFileNotFound = 2,
  kErrorPathNotFound = 3,
  kErrorTooManyOpenFiles = 4,
  kErrorAccessDenied = 5,
  kErrorInvalidHandle = 6,
  kErrorNotEnoughMemory = 8,
  kErrorInvalidData = 13,
  kErrorOutOfMemory = 14,
  kErrorNotSameDevice = 17,
  kErrorNoMoreFiles = 18,
  kErrorWriteProtect = 19,
  kErrorWriteFault = 29,
  kErrorReadFault = 30,
  kErrorGenFailure = 31,
  kErrorSharingViolation = 32,
  kErrorLockViolation = 33,
  kErrorHandleEof = 38,
  kErrorHandleDiskFull = 39,
  kErrorNotSupported = 50,
  kErrorFileExists = 80,
  kErrorInvalidParameter = 87,
  kErrorBrokenPipe = 109,
  kErrorDiskFull = 112,
  kErrorCallNotImplemented = 120,
  kErrorInsufficientBuffer = 122,
  kErrorInvalidName = 123,
  kErrorDirNotEmpty = 145,
  kErrorBadPathname = 161,
  kErrorBusy = 170,
  kErrorAlreadyExists = 183,
  kErrorFilenameExcedRange = 206,
  kErrorFileTooLarge = 223,
  kErrorMoreData = 234,
  kErrorDirectory = 267,
  kErrorNoUnicodeTranslation = 1113,
  kErrorIoDevice = 1117,
  kErrorServiceDatabaseLocked = 1055,
  kErrorInvalidServiceAccount = 1057,
  kErrorServiceDisabled = 1058,
  kErrorServiceDoesNotExist = 1060,
  kErrorDatabaseDoesNotExist = 1065,
  kErrorServiceMarkedForDelete = 1072,
  kErrorServiceExists = 1073,
  kErrorDuplicateServiceName = 1078,
  kErrorCantResolveFilename = 1921,
};

// The system's message text for `code`, ending in CR LF as the system gives it.
// Returns false, leaving `text` untouched, when the system has no text for it.
bool systemMessage(Win32Error code, std::string& text);

}  // namespace platform
