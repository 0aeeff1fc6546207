// The argument vector handed out over the UTF-8 texts each system's half has gathered.
#include "platform/program_arguments.h"

#include "system.h"

namespace platform {

ProgramArguments::ProgramArguments(int argc, char** argv) : arguments_(system::programArguments(argc, argv)) {
  pointers_.reserve(arguments_.size() + 1);
  for (std::string& argument : arguments_) pointers_.push_back(argument.data());
  pointers_.push_back(nullptr);
}

}  // namespace platform
