// vantora-reg: reads values of the suite's registry store, for administrators and
// scripts; it never writes.
//
//   vantora-reg query KEY VALUE    KEY as HKLM\SOFTWARE\... or HKEY_LOCAL_MACHINE\SOFTWARE\...
//
// A string value is printed as its text up to its terminating NUL (as the agent and
// RosterSeed read it), then a newline; a DWORD in decimal; any other type as hex bytes.
// Exit status: 0 printed, 1 no such key or value, 2 usage error, 3 the store could not
// be read (access denied, a damaged value file).
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "platform/standard_options.h"
#include "platform/win32_error.h"

namespace {

constexpr int kPrinted = 0;
constexpr int kMissing = 1;
constexpr int kUsage = 2;
constexpr int kUnreadable = 3;

const char kUsageText[] = "usage: vantora-reg query KEY VALUE\n"
                          "  KEY: HKLM\\SOFTWARE\\... or HKEY_LOCAL_MACHINE\\SOFTWARE\\...\n";

int usage() {
  std::fputs(kUsageText, stderr);
  return kUsage;
}

// The key path below HKEY_LOCAL_MACHINE, or false for another hive.
bool localMachineSubKey(const std::string& key, std::string& subKey) {
  for (const char* hive : {"HKLM\\", "HKEY_LOCAL_MACHINE\\"}) {
    const std::size_t n = std::strlen(hive);
    if (key.compare(0, n, hive) == 0) {
      subKey = key.substr(n);
      return true;
    }
  }
  return false;
}

// `missing` names what is not there when the store has no such key or value.
int failure(platform::Win32Error error, const std::string& what, const std::string& missing) {
  if (error == platform::kErrorFileNotFound) {
    std::fprintf(stderr, "vantora-reg: %s\n", missing.c_str());
    return kMissing;
  }
  std::string text;
  if (!platform::systemMessage(error, text)) text = "error " + std::to_string(error);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  std::fprintf(stderr, "vantora-reg: %s: %s\n", what.c_str(), text.c_str());
  return kUnreadable;
}

void print(std::uint32_t type, const std::vector<unsigned char>& data) {
  switch (type) {
    case platform::kRegSz:
    case platform::kRegExpandSz: {
      const void* nul = std::memchr(data.data(), '\0', data.size());
      const std::size_t length =
          nul ? static_cast<std::size_t>(static_cast<const unsigned char*>(nul) - data.data()) : data.size();
      std::fwrite(data.data(), 1, length, stdout);
      std::fputc('\n', stdout);
      return;
    }
    case platform::kRegDword:
      if (data.size() == 4) {
        const std::uint32_t value = data[0] | (data[1] << 8) | (data[2] << 16) | (std::uint32_t(data[3]) << 24);
        std::printf("%lu\n", static_cast<unsigned long>(value));
        return;
      }
      break;
    default:
      break;
  }
  for (unsigned char byte : data) std::printf("%02x", byte);
  std::fputc('\n', stdout);
}

int query(const std::string& key, const std::string& valueName) {
  std::string subKey;
  if (!localMachineSubKey(key, subKey)) {
    std::fprintf(stderr, "vantora-reg: %s: only keys of HKEY_LOCAL_MACHINE (HKLM) are kept\n", key.c_str());
    return kUsage;
  }
  platform::RegistryKey opened;
  if (platform::Win32Error e = opened.open(platform::RegistryHive::localMachine, subKey,
                                           platform::RegistryAccess::read)) {
    return failure(e, key, "no key " + key);
  }
  std::uint32_t type = 0;
  std::uint32_t size = 0;
  if (platform::Win32Error e = opened.queryValue(valueName, &type, nullptr, &size)) {
    return failure(e, key + " " + valueName, "no value " + valueName + " under " + key);
  }
  std::vector<unsigned char> data(size);
  if (size > 0) {
    if (platform::Win32Error e = opened.queryValue(valueName, &type, data.data(), &size)) {
      return failure(e, key + " " + valueName, "no value " + valueName + " under " + key);
    }
    data.resize(size);
  }
  print(type, data);
  return std::fflush(stdout) == 0 ? kPrinted : kUnreadable;
}

}  // namespace

int main(int argc, char** argv) {
  switch (platform::standardOption(argc, argv)) {
    case platform::StandardOption::help: std::fputs(kUsageText, stdout); return 0;
    case platform::StandardOption::version: std::printf("vantora-reg %s\n", SUITE_VERSION); return 0;
    case platform::StandardOption::none: break;
  }
  if (argc != 4 || std::strcmp(argv[1], "query") != 0) return usage();
  return query(argv[2], argv[3]);
}
