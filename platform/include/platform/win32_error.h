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

// Every number the suite uses, once: its name, its value as the system defines it,
// and the text the system gives for it (without the trailing CR LF). The enum below
// and the message table of a system that has none of its own are made from it, so
// the two cannot drift apart. Sorted by value. Winsock's numbers (10000 and up,
// 11001 and up for name lookups) are here too, for the network services.
#define PLATFORM_WIN32_ERRORS(X)                                                                         \
  X(kErrorSuccess, 0, "The operation completed successfully.")                                           \
  X(kErrorInvalidFunction, 1, "Incorrect function.")                                                     \
  X(kErrorFileNotFound, 2, "The system cannot find the file specified.")                                 \
  X(kErrorPathNotFound, 3, "The system cannot find the path specified.")                                 \
  X(kErrorTooManyOpenFiles, 4, "The system cannot open the file.")                                       \
  X(kErrorAccessDenied, 5, "Access is denied.")                                                          \
  X(kErrorInvalidHandle, 6, "The handle is invalid.")                                                    \
  X(kErrorNotEnoughMemory, 8, "Not enough memory resources are available to process this command.")      \
  X(kErrorInvalidData, 13, "The data is invalid.")                                                       \
  X(kErrorOutOfMemory, 14, "Not enough memory resources are available to complete this operation.")      \
  X(kErrorNotSameDevice, 17, "The system cannot move the file to a different disk drive.")               \
  X(kErrorNoMoreFiles, 18, "There are no more files.")                                                   \
  X(kErrorWriteProtect, 19, "The media is write protected.")                                             \
  X(kErrorWriteFault, 29, "The system cannot write to the specified device.")                            \
  X(kErrorReadFault, 30, "The system cannot read from the specified device.")                            \
  X(kErrorGenFailure, 31, "A device attached to the system is not functioning.")                         \
  X(kErrorSharingViolation, 32,                                                                          \
    "The process cannot access the file because it is being used by another process.")                   \
  X(kErrorLockViolation, 33,                                                                             \
    "The process cannot access the file because another process has locked a portion of the file.")      \
  X(kErrorHandleEof, 38, "Reached the end of the file.")                                                 \
  X(kErrorHandleDiskFull, 39, "The disk is full.")                                                       \
  X(kErrorNotSupported, 50, "The request is not supported.")                                             \
  X(kErrorFileExists, 80, "The file exists.")                                                            \
  X(kErrorInvalidParameter, 87, "The parameter is incorrect.")                                           \
  X(kErrorBrokenPipe, 109, "The pipe has been ended.")                                                   \
  X(kErrorDiskFull, 112, "There is not enough space on the disk.")                                       \
  X(kErrorCallNotImplemented, 120, "This function is not supported on this system.")                     \
  X(kErrorInsufficientBuffer, 122, "The data area passed to a system call is too small.")                \
  X(kErrorInvalidName, 123, "The filename, directory name, or volume label syntax is incorrect.")        \
  X(kErrorDirNotEmpty, 145, "The directory is not empty.")                                               \
  X(kErrorBadPathname, 161, "The specified path is invalid.")                                            \
  X(kErrorBusy, 170, "The requested resource is in use.")                                                \
  X(kErrorAlreadyExists, 183, "Cannot create a file when that file already exists.")                     \
  X(kErrorFilenameExcedRange, 206, "The filename or extension is too long.")                             \
  X(kErrorFileTooLarge, 223, "The file size exceeds the limit allowed and cannot be saved.")             \
  X(kErrorMoreData, 234, "More data is available.")                                                      \
  X(kErrorDirectory, 267, "The directory name is invalid.")                                              \
  X(kErrorServiceDatabaseLocked, 1055, "The service database is locked.")                                \
  X(kErrorInvalidServiceAccount, 1057,                                                                   \
    "The account name is invalid or does not exist, or the password is invalid for the account name "    \
    "specified.")                                                                                        \
  X(kErrorServiceDisabled, 1058,                                                                         \
    "The service cannot be started, either because it is disabled or because it has no enabled "         \
    "devices associated with it.")                                                                       \
  X(kErrorServiceDoesNotExist, 1060, "The specified service does not exist as an installed service.")    \
  X(kErrorDatabaseDoesNotExist, 1065, "The database specified does not exist.")                          \
  X(kErrorServiceMarkedForDelete, 1072, "The specified service has been marked for deletion.")           \
  X(kErrorServiceExists, 1073, "The specified service already exists.")                                  \
  X(kErrorDuplicateServiceName, 1078,                                                                    \
    "The name is already in use as either a service name or a service display name.")                    \
  X(kErrorNoUnicodeTranslation, 1113,                                                                    \
    "No mapping for the Unicode character exists in the target multi-byte code page.")                   \
  X(kErrorIoDevice, 1117, "The request could not be performed because of an I/O device error.")          \
  X(kErrorCantResolveFilename, 1921, "The name of the file cannot be resolved by the system.")           \
  X(kWsaeInterrupted, 10004, "A blocking operation was interrupted by a call to WSACancelBlockingCall.") \
  X(kWsaeAccessDenied, 10013,                                                                            \
    "An attempt was made to access a socket in a way forbidden by its access permissions.")              \
  X(kWsaeInvalidArgument, 10022, "An invalid argument was supplied.")                                    \
  X(kWsaeTooManySockets, 10024, "Too many open sockets.")                                                \
  X(kWsaeWouldBlock, 10035, "A non-blocking socket operation could not be completed immediately.")       \
  X(kWsaeMessageSize, 10040,                                                                             \
    "A message sent on a datagram socket was larger than the internal message buffer or some other "     \
    "network limit, or the buffer used to receive a datagram into was smaller than the datagram "        \
    "itself.")                                                                                           \
  X(kWsaeProtocolNotSupported, 10043,                                                                    \
    "The requested protocol has not been configured into the system, or no implementation for it "       \
    "exists.")                                                                                           \
  X(kWsaeFamilyNotSupported, 10047, "An address incompatible with the requested protocol was used.")     \
  X(kWsaeAddressInUse, 10048,                                                                            \
    "Only one usage of each socket address (protocol/network address/port) is normally permitted.")      \
  X(kWsaeAddressNotAvailable, 10049, "The requested address is not valid in its context.")               \
  X(kWsaeNetworkDown, 10050, "A socket operation encountered a dead network.")                           \
  X(kWsaeNetworkUnreachable, 10051, "A socket operation was attempted to an unreachable network.")       \
  X(kWsaeConnectionReset, 10054, "An existing connection was forcibly closed by the remote host.")       \
  X(kWsaeNoBufferSpace, 10055,                                                                           \
    "An operation on a socket could not be performed because the system lacked sufficient buffer "       \
    "space or because a queue was full.")                                                                \
  X(kWsaeConnectionRefused, 10061,                                                                       \
    "No connection could be made because the target machine actively refused it.")                       \
  X(kWsaeHostUnreachable, 10065, "A socket operation was attempted to an unreachable host.")             \
  X(kWsaSystemNotReady, 10091,                                                                           \
    "WSAStartup cannot function at this time because the underlying system it uses to provide "          \
    "network services is currently unavailable.")                                                        \
  X(kWsaHostNotFound, 11001, "No such host is known.")                                                   \
  X(kWsaTryAgain, 11002,                                                                                 \
    "This is usually a temporary error during hostname resolution and means that the local server "      \
    "did not receive a response from an authoritative server.")                                          \
  X(kWsaNoRecovery, 11003, "A non-recoverable error occurred during a database lookup.")                 \
  X(kWsaNoData, 11004, "The requested name is valid, but no data of the requested type was found.")

// An unnamed enum whose underlying type is Win32Error (std::uint32_t). It adds no type of its own,
// so each enumerator is a plain constant in namespace platform that converts implicitly to
// Win32Error. A caller can then compare or return it directly against what a service returns, for
// example `if (error == kErrorMoreData)`, without a cast. The fixed underlying type also keeps the
// large Winsock numbers, up to 11004, in the same unsigned 32-bit range as every other error.
enum : Win32Error {
// The per-row expansion for the list: each X(name, value, text) becomes `name = value,` and the
// text argument is dropped, since only the message table needs it. For example,
// X(kErrorAccessDenied, 5, "Access is denied.") yields `kErrorAccessDenied = 5,`. The comma after
// the last row is allowed in an enumerator list, so no row needs special handling.
#define PLATFORM_WIN32_ERROR_ENUMERATOR(name, value, text) name = value,
  // Expands every row of PLATFORM_WIN32_ERRORS in list order, so a new number is added by adding
  // one row to the list and nowhere else. A name used twice fails to compile as a redeclared
  // enumerator, but a value used twice compiles without complaint, so rows need checking by value.
  // The helper macro is undefined straight after, so the short name does not leak into files that
  // include this header.
  PLATFORM_WIN32_ERRORS(PLATFORM_WIN32_ERROR_ENUMERATOR)
#undef PLATFORM_WIN32_ERROR_ENUMERATOR
};

// The system's message text for `code`, ending in CR LF as the system gives it.
// Returns false, leaving `text` untouched, when the system has no text for it.
bool systemMessage(Win32Error code, std::string& text);

}  // namespace platform
