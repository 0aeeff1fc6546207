// The registry store on POSIX: keys are folders, values are files (registry_state.h).
//
// Layout under the root: one folder per hive ("HKEY_LOCAL_MACHINE"), then one
// folder per key level. A value lives in its key's folder as a file named "="
// followed by the value's name; key folders never start with "=" or ".", so
// neither values nor temporary files can clash with a subkey. Names are
// written with '%', '/', '=', control characters and a leading '.' escaped as
// %XX. A value file holds the magic "VREG", the type as 4 bytes little-endian,
// then the data.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "posix_support.h"
#include "platform/fault_injection.h"
#include "platform/registry.h"
#include "system.h"
#include "registry_state.h"

namespace platform {
namespace {

constexpr char kMagic[4] = {'V', 'R', 'E', 'G'};
constexpr std::size_t kHeaderSize = 8;

std::string escapeName(const std::string& name, bool isKey) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    bool escape = c < 0x20 || c == 0x7F || c == '%' || c == '/' || c == '=' || (isKey && i == 0 && c == '.');
    if (escape) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

const char* hiveFolder(RegistryHive hive) {
  switch (hive) {
    case RegistryHive::localMachine: return "HKEY_LOCAL_MACHINE";
  }
  return "HKEY_LOCAL_MACHINE";
}

bool isFolder(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

Win32Error makeFolder(const std::string& path, bool& made) {
  made = false;
  // Anyone may read a key, only its owner may add, replace or remove its values
  // and subkeys, whatever the umask.
  if (::mkdir(path.c_str(), 0755) == 0) {
    made = true;
    return kErrorSuccess;
  }
  if (errno == EEXIST && isFolder(path)) return kErrorSuccess;
  return errno == EEXIST ? kErrorAccessDenied : errorFromErrno(errno);
}

// Creates the root folder and its parents, as `mkdir -p` does.
Win32Error makeFolders(const std::string& path) {
  std::string::size_type pos = 0;
  bool made = false;
  while (pos != std::string::npos) {
    pos = path.find('/', pos + 1);
    std::string prefix = path.substr(0, pos);
    if (prefix.empty()) continue;
    if (Win32Error e = makeFolder(prefix, made)) return e;
  }
  return kErrorSuccess;
}

Win32Error writeAll(int fd, const char* p, std::size_t size) {
  std::size_t written = 0;
  return writeEverything(
      size, written, [&](std::size_t done) { return ::write(fd, p + done, size - done); },
      [] { return injectedFault(FaultOperation::fileWrite); });
}

// Reads the whole value file. A missing file is a missing value. The file is
// opened without waiting, and anything but an ordinary file (a FIFO, a device
// such as /dev/zero) is an unreadable value, never waited on or read.
Win32Error readValueFile(const std::string& path, std::uint32_t& type, std::string& data) {
  const int fd = retryOnInterrupt([&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK); });
  if (fd < 0) return errno == ENOENT ? kErrorFileNotFound : errorFromErrno(errno);
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return kErrorInvalidData;
  }
  std::string bytes;
  char buf[4096];
  while (true) {
    const ssize_t n = retryOnInterrupt([&] { return ::read(fd, buf, sizeof buf); });
    if (n < 0) {
      int err = errno;
      ::close(fd);
      return errorFromErrno(err);
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    return kErrorInvalidData;
  }
  type = 0;
  for (int i = 3; i >= 0; --i) type = (type << 8) | static_cast<unsigned char>(bytes[4 + i]);
  data = bytes.substr(kHeaderSize);
  return kErrorSuccess;
}

}  // namespace

std::string registryRoot() {
  const char* root = std::getenv("VANTORA_REGISTRY_ROOT");
  return (root && *root) ? root : "/var/lib/vantora/registry";
}

Win32Error system::openRegistryKey(RegistryHive hive, const std::string& /*subKey*/,
                                   const std::vector<std::string>& levels, RegistryAccess access,
                                   bool* created, std::unique_ptr<RegistryKey::State>& state) {
  std::string folder = registryRoot() + "/" + hiveFolder(hive);
  if (created) {
    if (Win32Error e = makeFolders(folder)) return e;
    for (const std::string& level : levels) {
      folder += "/" + escapeName(level, true);
      if (Win32Error e = makeFolder(folder, *created)) return e;
    }
  } else {
    for (const std::string& level : levels) folder += "/" + escapeName(level, true);
    if (!isFolder(folder)) {
      struct stat st;
      if (::stat(folder.c_str(), &st) != 0 && errno != ENOENT && errno != ENOTDIR)
        return errorFromErrno(errno);
      return kErrorFileNotFound;
    }
  }
  state.reset(new RegistryKey::State{folder, access});
  return kErrorSuccess;
}

Win32Error system::readRegistryValue(const RegistryKey::State& key, const std::string& name,
                                     std::uint32_t& type, std::string& bytes) {
  return readValueFile(key.folder + "/=" + escapeName(name, false), type, bytes);
}

Win32Error system::writeRegistryValue(const RegistryKey::State& key, const std::string& name,
                                      std::uint32_t type, const std::string& bytes) {
  std::string content(kMagic, sizeof kMagic);
  for (int i = 0; i < 4; ++i) content += static_cast<char>((type >> (8 * i)) & 0xFF);
  content += bytes;

  std::string temp = key.folder + "/.tmp.XXXXXX";
  std::vector<char> tempName(temp.begin(), temp.end());
  tempName.push_back('\0');
  if (Win32Error injected = injectedFault(FaultOperation::fileOpen)) return injected;
  int fd = ::mkstemp(tempName.data());
  if (fd < 0) return errorFromErrno(errno);
  // Readable by everyone, as a key of this hive is; the rename then makes it visible.
  Win32Error e = ::fchmod(fd, 0644) == 0 ? kErrorSuccess : errorFromErrno(errno);
  if (!e) e = writeAll(fd, content.data(), content.size());
  if (!e && ::fsync(fd) != 0) e = errorFromErrno(errno);
  if (::close(fd) != 0 && !e && errno != EINTR) e = errorFromErrno(errno);
  if (!e) e = injectedFault(FaultOperation::fileClose);
  if (!e) e = injectedFault(FaultOperation::renameFile);
  if (!e && ::rename(tempName.data(), (key.folder + "/=" + escapeName(name, false)).c_str()) != 0) {
    e = errorFromErrno(errno);
  }
  if (e) {
    ::unlink(tempName.data());
    return e;
  }
  // Make the rename itself durable.
  int dirFd = ::open(key.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return kErrorSuccess;
}

}  // namespace platform
