// On POSIX the store is a folder tree: a scratch folder takes its place.
#include "suite_test/scoped_registry.h"

#include "suite_test/files.h"
#include "suite_test/scoped_environment.h"

namespace suite_test {

struct ScopedRegistry::State {
  ScratchFolder folder{"registry"};
  // The store itself is made by its first writer, as on a fresh machine.
  ScopedEnvironment root{"VANTORA_REGISTRY_ROOT", (folder / "store").string()};
};

ScopedRegistry::ScopedRegistry() : state_(new State) {}
ScopedRegistry::~ScopedRegistry() = default;

}  // namespace suite_test
