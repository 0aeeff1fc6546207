#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "suite_test/background_program.h"
#include "suite_test/files.h"

namespace alertcast_test {

// One trap as snmptrapd decoded it.
struct ReceivedTrap {
  std::string version;
  std::string community;
  std::string enterprise;
  std::string agentAddress;
  std::string genericTrap;
  std::string specificTrap;
  std::uint32_t timeStamp = 0;
  struct Binding {
    std::string name;
    std::string type;  // "STRING" (an empty string shows no type), "INTEGER", ...
    std::string value;
  };
  std::vector<Binding> bindings;
  std::string line;  // as logged, for failure messages
};

// Parses one line written with TrapReceiver's output format; false if it is not a trap line.
bool parseTrapLine(const std::string& line, ReceivedTrap& trap);

// A real snmptrapd listening on 127.0.0.1 at a free high port, with its own configuration,
// persistent folder and log in a temporary folder. It accepts any community and prints
// identifiers numerically. Started by the constructor and stopped by its process id
// (suite_test::BackgroundProgram) when the object goes.
class TrapReceiver {
 public:
  TrapReceiver();
  ~TrapReceiver();
  TrapReceiver(const TrapReceiver&) = delete;
  TrapReceiver& operator=(const TrapReceiver&) = delete;

  bool running() const { return program_ != nullptr; }
  const std::string& failure() const { return failure_; }
  std::uint16_t port() const { return port_; }

  // Waits (up to a generous bound, so a lost trap fails rather than hangs) until `count`
  // traps have been logged, and returns all logged so far.
  std::vector<ReceivedTrap> waitForTraps(std::size_t count);

 private:
  std::vector<ReceivedTrap> loggedTraps() const;
  bool start();

  suite_test::ScratchFolder scratch_{"alertcast-trapd"};
  const std::string folder_ = scratch_.path().string();
  std::uint16_t port_ = 0;
  std::unique_ptr<suite_test::BackgroundProgram> program_;
  std::string failure_;
};

}  // namespace alertcast_test
