// How the process meets limits that the system reports by signal.
#pragma once

namespace platform {

// A write beyond the process's file-size limit then fails with
// kErrorFileTooLarge (223), reported like any other write error, instead of
// ending the process on the spot. Call once at start-up.
void reportFileSizeLimitAsError();

}  // namespace platform
