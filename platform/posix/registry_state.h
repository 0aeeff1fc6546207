// The registry store on POSIX: a folder tree under a root folder,
// /var/lib/vantora/registry unless the environment variable VANTORA_REGISTRY_ROOT
// names another. Each key is a folder, each value a file in its key's folder. A
// value is written whole or not at all (a temporary file renamed over the old
// one), so a reader sees either the old bytes or the new ones. Key and value
// names are kept as given; unlike the Windows registry they are compared with
// their letter case.
#pragma once

#include <string>

#include "platform/registry.h"

namespace platform {

struct RegistryKey::State {
  std::string folder;
  RegistryAccess access;
};

// The folder that holds the store.
std::string registryRoot();

}  // namespace platform
