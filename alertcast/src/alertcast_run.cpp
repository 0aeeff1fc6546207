#include "alertcast_run.h"

#include <chrono>
#include <initializer_list>
#include <optional>
#include <string>

#include "command_line.h"
#include "platform/network.h"
#include "platform/text.h"
#include "network_address.h"
#include "severity.h"
#include "snmp_session.h"
#include "snmp_status.h"
#include "trap_composer.h"

namespace alertcast {

namespace {

// Writes the pieces of one message and flushes, so each line is out as soon as it is complete.
void say(std::FILE* out, std::initializer_list<const char*> pieces) {
  for (const char* piece : pieces) std::fputs(piece, out);
  std::fflush(out);
}

// A name from the command line (ANSI code page) in UTF-8 for the resolver; bytes
// that are no text of the code page go as they are, and their lookup fails as
// any unknown name's does.
std::string resolverText(const std::string& ansi) {
  std::string utf8;
  return platform::ansiToUtf8(ansi, utf8) ? utf8 : ansi;
}

}  // namespace

int runAlertcast(int argc, const char* const* argv, Settings& settings, std::FILE* out) {
  // Windows Sockets first, before the arguments are looked at; it stays started for the
  // whole run and is never shut down explicitly: the process exit releases it. POSIX has
  // nothing to start.
  const platform::NetworkSession network(platform::NetworkShutdown::byProcessExit);
  if (network.status() != platform::kErrorSuccess) {
    say(out, {"WSAStartup failed: ", std::to_string(network.status()).c_str(), "\n"});
    return 0;
  }

  const char* programName = argc > 0 ? argv[0] : nullptr;
  switch (parseCommandLine(argc, argv, settings)) {
    case CommandLine::NoArguments: say(out, {usageText(programName).c_str()}); return 0;
    case CommandLine::Malformed: say(out, {usageText(programName).c_str()}); return -1;
    case CommandLine::Ready: break;
  }

  // Names reach the resolver in UTF-8, the suite's own encoding.
  const std::optional<Endpoint> destination =
      resolveDestination(resolverText(settings.destination).c_str());
  if (!destination) {
    say(out, {"Invalid Address or DNS Name, ", argv[1], "\n"});
    return 0;
  }
  const char* trapIdentifier = trapIdentifierForSeverity(settings.severity);

  SnmpSession session;
  const int openStatus = session.open(*destination);
  if (openStatus != kSnmpSuccess) {
    say(out, {"SNMP Session Create Fail, ", snmpStatusText(openStatus), "\n"});
    return 0;
  }

  const std::optional<Ipv4Address> source =
      resolveIpv4Address(resolverText(settings.source).c_str());
  const Ipv4Address agentAddress = isUsableAgentAddress(source) ? *source : localHostAddress();
  const TrapMessage message =
      composeTrap(settings, trapIdentifier, agentAddress, trapTimeStamp(std::chrono::system_clock::now()));
  const int sendStatus = session.send(message);
  say(out, {"SNMP Trap Send Status = ", snmpStatusText(sendStatus), "\n"});
  return 0;
}

}  // namespace alertcast
