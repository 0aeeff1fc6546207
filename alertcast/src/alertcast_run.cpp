#include "alertcast_run.h"

#include <chrono>

#include "command_line.h"
#include "network_address.h"
#include "severity.h"
#include "snmp_session.h"
#include "snmp_status.h"
#include "trap_composer.h"

namespace alertcast {

int runAlertcast(int argc, const char* const* argv, Settings& settings, std::ostream& out) {
  const char* programName = argc > 0 ? argv[0] : nullptr;
  switch (parseCommandLine(argc, argv, settings)) {
    case CommandLine::NoArguments:
      out << usageText(programName) << std::flush;
      return 0;
    case CommandLine::Malformed:
      out << usageText(programName) << std::flush;
      return -1;
    case CommandLine::Ready:
      break;
  }

  const std::optional<Endpoint> destination = resolveDestination(settings.destination);
  if (!destination) {
    out << "Invalid Address or DNS Name, " << argv[1] << "\n" << std::flush;
    return 0;
  }
  const char* trapIdentifier = trapIdentifierForSeverity(settings.severity);

  SnmpSession session;
  const int openStatus = session.open(*destination);
  if (openStatus != kSnmpSuccess) {
    out << "SNMP Session Create Fail, " << snmpStatusText(openStatus) << "\n" << std::flush;
    return 0;
  }

  const std::optional<Ipv4Address> source = resolveIpv4Address(settings.source);
  const Ipv4Address agentAddress = isUsableAgentAddress(source) ? *source : localHostAddress();
  const TrapMessage message =
      composeTrap(settings, trapIdentifier, agentAddress,
                  trapTimeStamp(std::chrono::system_clock::now()));
  const int sendStatus = session.send(message);
  out << "SNMP Trap Send Status = " << snmpStatusText(sendStatus) << "\n" << std::flush;
  return 0;
}

}  // namespace alertcast
