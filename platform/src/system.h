// The one contract between the layer's portable half (src/) and each system's half
// (posix/, win32/): the primitives a system implements, grouped by service.
//
// A service's public function lives once in src/<service>.cpp: it checks for an
// injected fault, checks its arguments and state, makes one call to a primitive
// here and returns what it gives. A primitive does the system's part and nothing
// else: no fault checks, no argument checks the portable half has already made.
// Adding a system means implementing this header, in <service>_<system>.cpp files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"
#include "platform/file_times.h"
#include "platform/network.h"
#include "platform/registry.h"
#include "platform/service_manager.h"
#include "platform/standard_streams.h"
#include "platform/thread_slot.h"
#include "platform/win32_error.h"

namespace platform {

// The system's handle inside a File, for the layer's own services (file times, files
// created relative to an open folder). Not part of the layer's interface.
class NativeFile {
 public:
  static File::NativeHandle handle(const File& file) noexcept { return file.handle_; }
  static File adopt(File::NativeHandle handle) noexcept { return File(handle); }
};

namespace system {

// --- file.h: File. `handle` is never File::kNoHandle; the caller has checked it.

// Opens or creates `path` (not empty) as `disposition` says, with the access and
// sharing given; on success `handle` holds the open file.
Win32Error openFile(const std::string& path, FileAccess access, FileShare share, FileDisposition disposition,
                    FileLinks links, NewFileWriters writers, File::NativeHandle& handle);
// Creates `path` (not empty) for reading and writing, shared with no one. `model`,
// when given, is the handle of the file whose permissions the new one must not
// exceed (File::kNoHandle when that file is closed).
Win32Error createNewFile(const std::string& path, const File::NativeHandle* model,
                         File::NativeHandle& handle);
Win32Error readFile(File::NativeHandle handle, void* buffer, std::size_t size, std::size_t& bytesRead);
// Writes all `size` bytes; `bytesWritten` counts those written, also on failure.
Win32Error writeFile(File::NativeHandle handle, const void* buffer, std::size_t size,
                     std::size_t& bytesWritten);
// Reads and writes at `offset`, leaving the file position where it was.
Win32Error readFileAt(File::NativeHandle handle, std::uint64_t offset, void* buffer, std::size_t size,
                      std::size_t& bytesRead);
Win32Error writeFileAt(File::NativeHandle handle, std::uint64_t offset, const void* buffer, std::size_t size);
// Sets aside disk space for [offset, offset + bytes) and keeps the size.
Win32Error reserveFileSpace(File::NativeHandle handle, std::uint64_t offset, std::uint64_t bytes);
bool isRegularFile(File::NativeHandle handle);
Win32Error seekFile(File::NativeHandle handle, std::int64_t offset, SeekOrigin origin,
                    std::uint64_t& position);
Win32Error fileSize(File::NativeHandle handle, std::uint64_t& bytes);
Win32Error fileIdentity(File::NativeHandle handle, FileIdentity& identity);
// Closes the handle; it is closed whatever the result.
Win32Error closeFile(File::NativeHandle handle);

// --- mapped_file.h: MappedFile.

// Maps the first `size` bytes (more than 0, within the address space) of the open file
// read-only; `mapping` is what unmapping needs besides the view. A file the system will
// not map safely fails, and the caller reads it instead.
Win32Error mapFileView(File::NativeHandle handle, std::uint64_t size, const unsigned char*& view,
                       std::intptr_t& mapping);
void unmapFileView(const unsigned char* view, std::uint64_t size, std::intptr_t mapping) noexcept;
// Lets the system take back the whole pages of `length` bytes at `offset` of the view.
void releaseViewPages(const unsigned char* view, std::uint64_t offset, std::uint64_t length) noexcept;

// --- file_system.h: attributes, folders, deletion, moves, full path names. A path
// other than a move's is not empty; the caller has checked it.

// Whether `path` (links followed) is a folder and whether it is read-only.
Win32Error pathAttributes(const std::string& path, bool& directory, bool& readOnly);
// Whether anything holds the name `path`.
bool pathExists(const std::string& path);
// Creates one folder below an existing parent (never group- or other-writable on POSIX).
Win32Error createDirectory(const std::string& path);
// Deletes a file or link itself; a folder gives kErrorAccessDenied.
Win32Error deleteFile(const std::string& path);
// Deletes the file at `path` only while it is the file of `identity`, `size` bytes long,
// else kErrorFileExists. `opened` is still open; a system whose own handle would stand in
// the deletion's way closes it first, the caller closes it in any case.
Win32Error deleteFileIfSame(const std::string& path, File& opened, const FileIdentity& identity,
                            std::uint64_t size);
// Renames `from` to `to` in one step, replacing a file or link; a folder at `to` gives
// kErrorAccessDenied.
Win32Error moveFileReplacing(const std::string& from, const std::string& to);
// The absolute form of `path`, "." and ".." resolved textually against the current folder.
Win32Error fullPathName(const std::string& path, std::string& fullPath);

// --- file_times.h: file times and local-time conversions.

// A local time of whole seconds to UTC under the system's time zone, with the
// offset in force at that moment.
Win32Error localWholeSecondsToUtc(FileTime local, FileTime& utc);
// A UTC time broken down in local time (tm_year from 1900, tm_mon from 0).
Win32Error utcToLocalTime(FileTime utc, std::tm& local);
// Whether the system can set a file's creation time.
bool creationTimeSettable() noexcept;
// All three times of the open file; `creationKnown` is false where the file system keeps none.
Win32Error readFileTimes(File::NativeHandle handle, FileTime& creation, bool& creationKnown,
                         FileTime& lastAccess, FileTime& lastWrite);
// Sets the times given (a null pointer leaves that time); `creation` only where settable.
Win32Error writeFileTimes(File::NativeHandle handle, const FileTime* creation, const FileTime* lastAccess,
                          const FileTime* lastWrite);

// --- confined_folder.h: ConfinedFolder. A folder is given both as its open handle (the
// root's or the one entered last) and as its path on the root's resolved path; each system
// uses the one it walks by. Names are single elements, already checked.

// Opens the root folder as `links` says; on success `root` holds it and `rootPath` the
// path the system resolved it to (empty where folders are walked by handle).
Win32Error openConfinedRoot(const std::string& path, FileLinks links, File::NativeHandle& root,
                            std::string& rootPath);
void closeFolder(File::NativeHandle folder) noexcept;
// A name the system would not take literally (a stream, a device, a dropped trailing dot),
// as the layer's error; kErrorSuccess where every name is literal.
Win32Error checkConfinedName(const std::string& name);
// Enters (creating when missing) `element` below the folder entered last (the root when
// `entered` is empty), never through a link, and keeps it in `entered` after the levels
// above it (POSIX may keep fewer: then only the folder entered last counts); `path` is its
// path. `created` tells whether this call made the folder.
Win32Error enterConfinedFolder(File::NativeHandle root, const std::string& path, const std::string& element,
                               std::vector<File::NativeHandle>& entered, bool& created);
// Removes the temporaries of ended processes from the folder, where the system lets them strand.
void removeStrandedTemporaries(File::NativeHandle folder);
// Creates `name` (path `path`) new for writing, held without sharing; a name already
// taken gives kErrorFileExists.
Win32Error createConfinedTemporary(File::NativeHandle folder, const std::string& path, const std::string& name,
                                   bool executable, File::NativeHandle& handle);
// Creates a file for writing in the folder without any name, gone when closed unless
// nameUnnamedFile names it first; kErrorNotSupported where the system (or the file
// system) makes no such files.
Win32Error createUnnamedFile(File::NativeHandle folder, bool executable, File::NativeHandle& handle);
// Gives the file made by createUnnamedFile the new name `name` (path `path`) in the
// folder; a name already taken gives kErrorFileExists and is left as it is.
Win32Error nameUnnamedFile(File::NativeHandle folder, File::NativeHandle handle, const std::string& path,
                           const std::string& name);
// Renames `temporary` over `baseName` in the folder (their paths given too); a folder
// there gives kErrorAccessDenied.
Win32Error replaceConfinedFile(File::NativeHandle folder, const std::string& temporaryPath,
                               const std::string& targetPath, const std::string& temporary,
                               const std::string& baseName);
Win32Error removeConfinedFile(File::NativeHandle folder, const std::string& path, const std::string& name);

// --- find_files.h: FileSearch.

// Appends the names of `folder`'s entries, "." and ".." included, in the file system's
// order. A missing folder (or a path through a file) gives kErrorPathNotFound.
Win32Error listFolderNames(const std::string& folder, std::vector<std::string>& names);

// --- message_box.h: messageBox without a presenter.

// Shows the box as the system does and returns the answer.
int showMessageBox(const std::string& text, const std::string& caption, unsigned flags);
// Writes `bytes` to standard error unchanged, after what the C library holds.
void writeStandardErrorBytes(const std::string& bytes);

// --- network.h: sockets and names. Failures are Windows Sockets numbers.

// Makes the sockets usable (Windows Sockets 2.2); kErrorSuccess or why not.
Win32Error startSockets();
// Undoes one startSockets that succeeded.
void stopSockets() noexcept;
// Appends the IPv4 and IPv6 addresses of `name` (not empty), IPv4 only when
// `ipv4Only`; entries of other families are left out.
Win32Error resolveHostName(const std::string& name, bool ipv4Only, std::vector<IpAddress>& addresses);
Win32Error localHostName(std::string& name);
Win32Error lastSocketError() noexcept;
void clearSocketError() noexcept;

// --- service_manager.h: ServiceManager and Service. Their State types are each
// system's own.

// Opens the local machine's service manager; on success `state` holds it.
Win32Error openServiceManager(std::uint32_t desiredAccess, std::unique_ptr<ServiceManager::State>& state);
// Registers the service of `config` with the open manager; on success `service`
// holds it. On failure nothing of the new service is left behind.
Win32Error createService(ServiceManager::State& manager, const ServiceConfig& config,
                         std::unique_ptr<Service::State>& service);
// Release what an open manager or service holds; the caller then drops the state.
Win32Error closeServiceManager(ServiceManager::State& manager);
Win32Error closeService(Service::State& service);

// --- standard_streams.h: isTerminal.

bool streamIsTerminal(StandardStream stream);

// --- win32_error.h: systemMessage.

// The system's own text for `code`, ending in CR LF as the system gives it; false,
// leaving `text` untouched, when it has none (then the suite's list answers).
bool systemMessageText(Win32Error code, std::string& text);

// --- program_arguments.h: ProgramArguments.

// The program's arguments in UTF-8, taken from where the system keeps them most
// faithfully; `argc` and `argv` are main()'s.
std::vector<std::string> programArguments(int argc, char** argv);

// --- registry.h: RegistryKey. RegistryKey::State is each system's own type.

// Opens the key `subKey` (split into `levels`, already checked), or with `created`
// given, creates it and the missing levels above it first, telling whether the key
// itself was new. On success `state` holds the open key.
Win32Error openRegistryKey(RegistryHive hive, const std::string& subKey,
                           const std::vector<std::string>& levels, RegistryAccess access, bool* created,
                           std::unique_ptr<RegistryKey::State>& state);
// A value's type and exact bytes, or a missing value (kErrorFileNotFound); writing
// one whole. The caller has checked the key's access.
Win32Error readRegistryValue(const RegistryKey::State& key, const std::string& name, std::uint32_t& type,
                             std::string& bytes);
Win32Error writeRegistryValue(const RegistryKey::State& key, const std::string& name, std::uint32_t type,
                              const std::string& bytes);

// --- text.h, ansi_text.h: code pages. Where narrow text is UTF-8 already (POSIX) it
// passes unchanged.

enum class CodePage { ansi, oem };
// Text in `page` as UTF-8; false, leaving `utf8` alone, for bytes that are no text of it.
bool codePageToUtf8(CodePage page, std::string_view text, std::string& utf8);
// UTF-8 in the ANSI code page; false for bytes that are not UTF-8 and for a character
// the code page lacks (the caller empties `ansi`).
bool utf8ToAnsiExactly(std::string_view utf8, std::string& ansi);
// UTF-8 in the ANSI code page as the system's command line carries it: a character the
// code page lacks becomes a look-alike or '?'.
std::string utf8ToAnsiAsCommandLine(std::string_view utf8);
bool ansiCodePageIsUtf8();
// Whether `byte` starts a two-byte character of the ANSI code page (not UTF-8).
bool ansiLeadByte(unsigned char byte);
// The form of a name under which the system's names compare equal.
std::string fileNameKey(std::string_view utf8);

// --- process_exit.h, process_id.h, process_signals.h: the process.

// Ends the process with `status`, as much of it as the system hands the parent.
[[noreturn]] void endProcess(std::uint32_t status);
unsigned long currentProcessId() noexcept;
// Makes a write beyond the file-size limit fail as a write instead of raising a signal.
void reportFileSizeLimitAsError();

// --- command_line_tail.h: processCommandLine.

// This process's command line in UTF-8; false where the system keeps none.
bool processCommandLine(std::string& commandLine);

// --- static_lock.h, thread_slot.h: StaticLock and ThreadSlot.

// Takes and releases the lock in `storage` (StaticLock::kStorageSize bytes, all zero
// bits when unlocked and never locked).
void lockStorage(unsigned char* storage) noexcept;
void unlockStorage(unsigned char* storage) noexcept;
// Makes a key for a per-thread value whose `cleanup` runs at thread end with a value
// that is not null; false when the system has none to give.
bool createThreadKey(ThreadSlot::Cleanup cleanup, std::uint32_t& key) noexcept;
void* threadKeyValue(std::uint32_t key) noexcept;
bool setThreadKeyValue(std::uint32_t key, void* value) noexcept;
// Gives the key back; where the system hands the values still held to the clean-up
// (Windows), on this thread.
void deleteThreadKey(std::uint32_t key) noexcept;

}  // namespace system

// Portable pieces the systems' halves use.

// Writes the box to standard error (caption line, text, empty line) and returns its
// cautious answer: how a box is shown where no window can be.
int writeMessageBoxToStandardError(const std::string& text, const std::string& caption, unsigned flags);

// Whether `name` is a confined folder's temporary ".NAME.PID.N.part"; `pid` receives the
// id of the process that made it.
bool temporaryNameProcess(const std::string& name, long& pid);

}  // namespace platform
