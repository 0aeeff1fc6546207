/*
 * Holds the two service definitions as function-local statics, each built once on first call and
 * returned by reference, and picks one by a case-sensitive search of the executable path.
 */
#include "service_definitions.h"

namespace svcwright {

using namespace platform;

const ServiceDefinition& agentDefinition() {
  static const ServiceDefinition definition{
      {"Vantora_Agent", "Vantora Agent", kServiceAllAccess, kServiceWin32OwnProcess, kServiceAutoStart,
       kServiceErrorNormal, ""},
      false,
      "Vantora Agent Service installed successfully.",
      "Vantora Agent Service Installation failed. "};
  return definition;
}

const ServiceDefinition& trapCatcherDefinition() {
  // Registered disabled and interactive; an existing service of this name is accepted, and a null
  // success message means no box.
  static const ServiceDefinition definition{
      {"ZOVaveved", "RV5200 Trap Catcher", kServiceAllAccess,
       kServiceWin32OwnProcess | kServiceInteractiveProcess, kServiceDisabled, kServiceErrorNormal, ""},
      true,
      nullptr,
      "RV5200 Trap Catcher Service installation failed. "};
  return definition;
}

const ServiceDefinition& chooseDefinition(const std::string& path) {
  // Only these two exact spellings match, so "Qxbsrv.exe" gets the agent's definition.
  if (path.find("qxbsrv.exe") != std::string::npos || path.find("QXBSRV.EXE") != std::string::npos) {
    return trapCatcherDefinition();
  }
  return agentDefinition();
}

}  // namespace svcwright
