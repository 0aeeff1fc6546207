/*
 * Builds a TrapMessage from the settings. Dotted identifiers are parsed into sub-identifier
 * vectors, and a wall-clock time becomes the trap's TimeTicks. Five octet-string bindings are
 * filled, named by kBindingNames. The caller picks the agent address with isUsableAgentAddress
 * before composing.
 */
#include "trap_composer.h"

#include <cstring>

namespace alertcast {

namespace {

// These entries pair by index with the values array in composeTrap, so both must keep the same
// order.
constexpr const char* kBindingNames[] = {
    ".1.3.6.1.4.1.32473.1.4.3",  // host
    ".1.3.6.1.4.1.32473.1.4.4",  // device
    ".1.3.6.1.4.1.32473.1.4.5",  // event number
    ".1.3.6.1.4.1.32473.1.4.6",  // event text
    ".1.3.6.1.4.1.32473.1.4.7",  // storage system
};

constexpr std::int64_t kTimeStampEpoch = 1103760000;  // 2004-12-23 00:00:00 UTC

std::string textOf(const char* setting) { return setting != nullptr ? setting : ""; }

}  // namespace

ObjectIdentifier parseObjectIdentifier(std::string_view dotted) {
  if (!dotted.empty() && dotted.front() == '.') dotted.remove_prefix(1);
  ObjectIdentifier identifier;
  std::uint64_t value = 0;
  bool inNumber = false;
  // ".1.3.6" gives {1, 3, 6}. "1..3", "1.3." and "" give the empty identifier, because a dot is
  // accepted only after a digit and the text must end in one.
  for (char c : dotted) {
    if (c >= '0' && c <= '9') {
      value = value * 10 + static_cast<std::uint64_t>(c - '0');
      // The check runs after every digit, so value stays below ten times 2^32 and the 64-bit
      // accumulator cannot overflow.
      if (value > UINT32_MAX) return {};
      inNumber = true;
    } else if (c == '.' && inNumber) {
      identifier.push_back(static_cast<std::uint32_t>(value));
      value = 0;
      inNumber = false;
    } else {
      return {};
    }
  }
  if (!inNumber) return {};
  identifier.push_back(static_cast<std::uint32_t>(value));
  return identifier;
}

std::uint32_t trapTimeStamp(std::chrono::system_clock::time_point now) {
  using Hundredths = std::chrono::duration<std::int64_t, std::centi>;
  // For example, one second after the epoch gives 100. The count wraps after 2^32 hundredths, a
  // little over 497 days.
  const std::int64_t hundredths =
      std::chrono::floor<Hundredths>(now.time_since_epoch()).count() - kTimeStampEpoch * 100;
  // Conversion to an unsigned type is reduction modulo 2^32, also for times before the epoch.
  return static_cast<std::uint32_t>(hundredths);
}

bool isUsableAgentAddress(const std::optional<Ipv4Address>& source) {
  return source.has_value() && *source != Ipv4Address{0, 0, 0, 0};
}

TrapMessage composeTrap(const Settings& settings, const char* trapIdentifier, const Ipv4Address& agentAddress,
                        std::uint32_t timeStamp) {
  TrapMessage message;
  message.community = settings.community;
  message.enterprise = parseObjectIdentifier(kEnterprise);
  message.agentAddress = agentAddress;
  message.genericTrap = 6;
  const ObjectIdentifier trap = parseObjectIdentifier(trapIdentifier);
  // The last sub-identifier becomes specific-trap, so an identifier ending .0.4 yields 4. An
  // identifier that does not parse yields 0.
  message.specificTrap = trap.empty() ? 0 : trap.back();
  message.timeStamp = timeStamp;

  // host and eventNumber are always terminated arrays. The pointer settings go through textOf, so
  // an absent option sends an empty string.
  const std::string values[] = {
      settings.host,
      textOf(settings.device),
      settings.eventNumber,
      textOf(settings.eventText),
      textOf(settings.storageSystem),
  };
  for (std::size_t i = 0; i < std::size(kBindingNames); ++i) {
    message.bindings.push_back({parseObjectIdentifier(kBindingNames[i]), values[i]});
  }
  return message;
}

}  // namespace alertcast
