// Windows reports a write beyond a quota as the write's own error and raises no
// signal for it, so there is nothing to change.
#include "platform/process_signals.h"

namespace platform {

void reportFileSizeLimitAsError() {}

}  // namespace platform
