#include "installer.h"

#include "command_line.h"
#include "install_error.h"
#include "messages.h"
#include "platform/file.h"
#include "platform/message_box.h"
#include "platform/service_manager.h"
#include "service_definitions.h"

namespace svcwright {

using namespace platform;

int runInstaller(const std::string& commandLine) {
  if (commandLine.empty()) {
    messageBox(kNoPathMessage, kCaption, kErrorFlags);
    return 1;
  }
  const Invocation invocation = parseCommandLine(commandLine);

  // Only opened, never read: the file stays open until the end of the run. No
  // sharing restriction, and on POSIX no lock, so a lock that anyone who may
  // read the program takes cannot stop the install.
  File binary;
  if (binary.open(invocation.path, FileAccess::read, FileShare::readWriteUnlocked,
                  FileDisposition::openExisting) != kErrorSuccess) {
    messageBox(kNotFoundMessage, kCaption, kErrorFlags);
    return 1;
  }

  ServiceManager manager;
  if (Win32Error e = manager.open(kScManagerCreateService)) ReportInstallError(kOpenManagerFailedPrefix, e);

  const ServiceDefinition& definition = chooseDefinition(invocation.path);
  ServiceConfig config = definition.config;
  config.binaryPath = invocation.path;
  Service service;
  const Win32Error created = manager.createService(config, service);
  if (created == kErrorSuccess) {
    service.close();
    if (definition.successMessage && !invocation.silent) {
      messageBox(definition.successMessage, kCaption, kInformationFlags);
    }
  } else if (!(created == kErrorServiceExists && definition.existingAccepted)) {
    ReportInstallError(definition.failurePrefix, created);
  }

  manager.close();
  binary.close();
  return 1;
}

}  // namespace svcwright
