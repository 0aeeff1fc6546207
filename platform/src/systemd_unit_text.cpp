// The text of a systemd unit file for a service: plain text rules with no system
// call, so they live in the portable half and are the same wherever they are built.
#include "systemd_unit_text.h"

#include <cstddef>
#include <cstdint>

namespace platform {
namespace {

// systemd's limit on a unit name, suffix included.
constexpr std::size_t kMaxUnitNameLength = 255;

bool isControl(unsigned char c) { return c < 0x20 || c == 0x7f; }

// The length of the well-formed UTF-8 sequence that starts at `i`, or 0.
std::size_t utf8SequenceLength(const std::string& s, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) return 1;
  std::size_t length;
  unsigned char low = 0x80, high = 0xBF;  // range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  if (i + length > s.size()) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  }
  return length;
}

bool isValidUtf8(const std::string& s) {
  for (std::size_t i = 0; i < s.size();) {
    std::size_t n = utf8SequenceLength(s, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

bool isValidServiceName(const std::string& name) {
  if (name.empty() || name.size() + sizeof kUnitSuffix - 1 > kMaxUnitNameLength) return false;
  for (unsigned char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ':' ||
              c == '_' || c == '.' || c == '-';
    if (!ok) return false;
  }
  return true;
}

// systemd refuses quotes, backslashes and control characters in the name of
// an executable even when escaped, and reads a name without "/" as one to
// search for; a directory is no executable.
bool isValidBinaryPath(const std::string& path) {
  if (path.size() < 2 || path.front() != '/' || path.back() == '/') return false;
  for (unsigned char c : path) {
    if (c == '"' || c == '\'' || c == '\\' || isControl(c)) return false;
  }
  return true;
}

std::string doublePercent(const std::string& s) {
  std::string out;
  for (char c : s) {
    out += c;
    if (c == '%') out += '%';
  }
  return out;
}

// The ExecStart value: the path in double quotes, "%" doubled as specifiers
// require, bytes that are not UTF-8 written as \xNN escapes, and the ":"
// prefix when "$" would otherwise start a variable in the command's argv[0].
std::string execStartValue(const std::string& path) {
  static const char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  if (path.find('$') != std::string::npos) out += ':';
  for (std::size_t i = 0; i < path.size();) {
    std::size_t n = utf8SequenceLength(path, i);
    if (n == 0) {
      const auto b = static_cast<unsigned char>(path[i]);
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 0xF];
      ++i;
      continue;
    }
    if (path[i] == '%') out += '%';
    out.append(path, i, n);
    i += n;
  }
  out += '"';
  return out;
}

bool isSupportedServiceType(std::uint32_t type) {
  const std::uint32_t base = type & ~static_cast<std::uint32_t>(kServiceInteractiveProcess);
  return base == kServiceWin32OwnProcess || base == kServiceWin32ShareProcess;
}

bool isSupportedStartType(std::uint32_t start) {
  return start == kServiceAutoStart || start == kServiceDemandStart || start == kServiceDisabled;
}

}  // namespace

Win32Error unitFileText(const ServiceConfig& config, std::string& text) {
  if (!isValidServiceName(config.serviceName)) return kErrorInvalidName;
  if (!isValidBinaryPath(config.binaryPath)) return kErrorInvalidName;
  const std::string& description = config.displayName.empty() ? config.serviceName : config.displayName;
  for (unsigned char c : description) {
    if (isControl(c)) return kErrorInvalidParameter;
  }
  // A trailing backslash would join the next line; the value has no escapes.
  if (description.back() == '\\' || !isValidUtf8(description)) return kErrorInvalidParameter;
  if (!isSupportedServiceType(config.serviceType) || !isSupportedStartType(config.startType)) {
    return kErrorInvalidParameter;
  }
  text = "[Unit]\nDescription=" + doublePercent(description) +
         "\n\n[Service]\nType=simple\nExecStart=" + execStartValue(config.binaryPath) +
         "\n\n[Install]\nWantedBy=multi-user.target\n";
  return kErrorSuccess;
}

}  // namespace platform
