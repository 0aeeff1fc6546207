/*
 * Runs a real snmptrapd for end-to-end tests and reads back what it logged. start picks a free
 * loopback port and launches snmptrapd with its own configuration and a custom -F format, which
 * writes each trap as one '|'-separated line with bindings joined by kSeparator. It then polls
 * until the port is bound and the log shows the startup banner. loggedTraps rejoins wrapped log
 * lines and hands each one to parseTrapLine. That step unquotes or hex-decodes the values, so
 * tests can compare them with what was sent.
 */
#include "trap_receiver.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#ifndef SNMPTRAPD_PATH
// Can be overridden by defining SNMPTRAPD_PATH when building.
#define SNMPTRAPD_PATH "/usr/sbin/snmptrapd"
#endif

namespace alertcast_test {

namespace {

constexpr char kSeparator = '\x1f';  // between bindings; never inside a test value

// Splits into at most maxParts pieces, and the last piece keeps any remaining delimiters; for
// example, "a|b|c" with maxParts 2 gives "a" and "b|c". Text without the delimiter, including
// empty text, gives one piece.
std::vector<std::string> split(const std::string& text, char delimiter, std::size_t maxParts) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (parts.size() + 1 < maxParts) {
    const std::size_t at = text.find(delimiter, start);
    if (at == std::string::npos) break;
    parts.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  parts.push_back(text.substr(start));
  return parts;
}

// Drops the first and last characters (the quotes), and a backslash keeps the character after it;
// for example, "a\"b" in quotes gives a"b. A backslash just before the closing quote is kept as
// is.
std::string unquote(const std::string& quoted) {
  std::string out;
  for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
    if (quoted[i] == '\\' && i + 2 < quoted.size()) ++i;
    out.push_back(quoted[i]);
  }
  return out;
}

// Reads whitespace-separated hex pairs, so "41 42" gives "AB".
std::string fromHex(const std::string& hex) {
  std::string out;
  std::istringstream in(hex);
  std::string pair;
  while (in >> pair) out.push_back(static_cast<char>(std::stoi(pair, nullptr, 16)));
  return out;
}

ReceivedTrap::Binding parseBinding(const std::string& text) {
  ReceivedTrap::Binding binding;
  // Without " = ", the whole text becomes the name, and the type and value stay empty.
  const std::size_t equals = text.find(" = ");
  binding.name = text.substr(0, equals);
  const std::string rhs = equals == std::string::npos ? "" : text.substr(equals + 3);
  if (rhs == "\"\"") {  // snmptrapd shows an empty OCTET STRING without its type
    binding.type = "STRING";
    return binding;
  }
  const std::size_t colon = rhs.find(": ");
  binding.type = rhs.substr(0, colon);
  const std::string raw = colon == std::string::npos ? "" : rhs.substr(colon + 2);
  if (binding.type == "STRING") {
    binding.value = unquote(raw);
  } else if (binding.type == "Hex-STRING") {
    binding.type = "STRING";
    binding.value = fromHex(raw);
  } else {
    binding.value = raw;
  }
  return binding;
}

// Binding to port 0 lets the kernel pick a port. The socket is closed before snmptrapd binds, so
// another process can take the port in between, which is why the constructor retries.
std::uint16_t freeLoopbackPort() {
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  close(fd);
  return ntohs(addr.sin_port);
}

bool portTaken(std::uint16_t port) {
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(port);
  // Only EADDRINUSE counts as taken; any other bind failure reads as free.
  const bool taken = bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 && errno == EADDRINUSE;
  close(fd);
  return taken;
}

// A file that cannot be opened reads as empty text.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

bool parseTrapLine(const std::string& line, ReceivedTrap& trap) {
  // rfind with position 0 works as a prefix test.
  if (line.rfind("TRAP|", 0) != 0) return false;
  // TRAP|version|security|enterprise|agent|generic|specific|time|bindings
  const std::vector<std::string> fields = split(line, '|', 9);
  if (fields.size() != 9) return false;
  trap = ReceivedTrap{};
  trap.line = line;
  trap.version = fields[1];
  const std::string communityTag = "community ";
  const std::size_t at = fields[2].find(communityTag);
  // The community is whatever follows "community " in the security field, or empty when that tag
  // is absent.
  trap.community = at == std::string::npos ? "" : fields[2].substr(at + communityTag.size());
  trap.enterprise = fields[3];
  trap.agentAddress = fields[4];
  trap.genericTrap = fields[5];
  // A v1 specific-trap is shown as the last sub-identifier of the derived trap OID (".6").
  trap.specificTrap = fields[6].rfind('.', 0) == 0 ? fields[6].substr(1) : fields[6];
  // std::stoul throws on a non-numeric time field rather than returning false.
  trap.timeStamp = static_cast<std::uint32_t>(std::stoul(fields[7]));
  // An empty field means no bindings; splitting it would produce one empty binding.
  if (!fields[8].empty()) {
    for (const std::string& binding : split(fields[8], kSeparator, SIZE_MAX)) {
      trap.bindings.push_back(parseBinding(binding));
    }
  }
  return true;
}

TrapReceiver::TrapReceiver() {
  // Written once, before every start attempt, so each retry reuses the same configuration.
  std::ofstream(folder_ + "/trapd.conf") << "disableAuthorization yes\n";
  // A port can be taken between the probe and snmptrapd's bind; try a few.
  for (int attempt = 0; attempt < 3 && !running(); ++attempt) start();
}

bool TrapReceiver::start() {
  port_ = freeLoopbackPort();
  // This produces the nine-field layout that parseTrapLine expects, with kSeparator between
  // bindings and "\n" passed through for snmptrapd to end each line.
  const std::string format = std::string("TRAP|%s|%P|%N|%a|%w|%q|%T|%V") + kSeparator + "%v\\n";
  const std::string listen = "udp:127.0.0.1:" + std::to_string(port_);
  const std::string log = folder_ + "/trapd.log";
  const std::string console = folder_ + "/console.txt";
  // Its own configuration path and persistent folder; no MIB is loaded.
  suite_test::RunOptions options;
  options.setEnvironment = {{"SNMPCONFPATH", folder_}, {"SNMP_PERSISTENT_DIR", folder_}, {"MIBS", ""}};
  program_ = std::make_unique<suite_test::BackgroundProgram>(
      std::vector<std::string>{SNMPTRAPD_PATH, "-f", "-C", "-c", folder_ + "/trapd.conf", "-n", "-m", "", "-On",
                               "-Lf", log, "-p", folder_ + "/trapd.pid", "-F", format, listen},
      console, options);
  // On failure, program_ is reset, so running() is false and the constructor's loop makes another
  // attempt.
  if (!program_->started()) {
    failure_ = "snmptrapd could not be started";
    program_.reset();
    return false;
  }
  // Up to 200 checks 50 ms apart, about 10 seconds in all.
  for (int i = 0; i < 200; ++i) {
    if (!program_->running()) {
      failure_ = "snmptrapd ended at start: " + readFile(console);
      program_.reset();
      return false;
    }
    // Both conditions are needed: a bound port alone could belong to another process, and the
    // banner alone can appear before the socket is listening.
    if (portTaken(port_) && readFile(log).find("NET-SNMP version") != std::string::npos) {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  failure_ = "snmptrapd did not start listening: " + readFile(console);
  program_.reset();  // stopped by its process id
  return false;
}

TrapReceiver::~TrapReceiver() = default;  // the receiver stops with its BackgroundProgram

std::vector<ReceivedTrap> TrapReceiver::loggedTraps() const {
  // snmptrapd writes a Hex-STRING 16 octets a line; the lines after the first
  // continue the trap's line (each piece ends in a blank).
  std::vector<std::string> logged;
  std::istringstream lines(readFile(folder_ + "/trapd.log"));
  std::string line;
  while (std::getline(lines, line)) {
    // A line before the first trap line starts its own entry, and each line not starting with
    // "TRAP|" is appended to the previous entry. parseTrapLine then rejects entries that are not
    // traps, such as the banner.
    if (line.rfind("TRAP|", 0) == 0 || logged.empty()) {
      logged.push_back(line);
    } else {
      logged.back() += line;
    }
  }
  std::vector<ReceivedTrap> traps;
  for (const std::string& text : logged) {
    ReceivedTrap trap;
    if (parseTrapLine(text, trap)) traps.push_back(trap);
  }
  return traps;
}

std::vector<ReceivedTrap> TrapReceiver::waitForTraps(std::size_t count) {
  std::vector<ReceivedTrap> traps = loggedTraps();
  // Re-reads the whole log on each poll, for at most 200 × 50 ms. It returns whatever was found,
  // which may be fewer or more than count, so callers must check the size.
  for (int i = 0; i < 200 && traps.size() < count; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    traps = loggedTraps();
  }
  return traps;
}

}  // namespace alertcast_test
