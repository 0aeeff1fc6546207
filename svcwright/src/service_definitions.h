// The two services the installer can register.
#pragma once

#include <string>

#include "platform/service_manager.h"

namespace svcwright {

struct ServiceDefinition {
  platform::ServiceConfig config;  // everything but the binary path
  bool existingAccepted;           // an existing service of the name is no failure
  const char* successMessage;      // shown unless silent; null for none
  const char* failurePrefix;       // starts the error box, ends in one space
};

// The Vantora agent: started automatically, reports its success.
const ServiceDefinition& agentDefinition();

// The RV5200 trap catcher's server: registered disabled, silently.
const ServiceDefinition& trapCatcherDefinition();

// The trap catcher's when `path` holds "qxbsrv.exe" or "QXBSRV.EXE" exactly,
// anywhere; the agent's otherwise, mixed-case spellings included.
const ServiceDefinition& chooseDefinition(const std::string& path);

}  // namespace svcwright
