/*
 * Reports whether a standard stream is a terminal, as the system says.
 */
#include "platform/standard_streams.h"

#include "system.h"

namespace platform {

bool isTerminal(StandardStream stream) { return system::streamIsTerminal(stream); }

}  // namespace platform
