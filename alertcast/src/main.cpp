#include <cstdio>

#include "alertcast_run.h"
#include "settings.h"

namespace {
// The settings live for the whole run; referenced settings point into argv.
alertcast::Settings g_settings;
}  // namespace

int main(int argc, char** argv) { return alertcast::runAlertcast(argc, argv, g_settings, stdout); }
