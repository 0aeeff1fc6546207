// The six error-message tables. Each init makes its table readable and records
// that it ran, so a loader's order can be checked.
#include "rtbase/rtb_error_tables.h"

#include <cstring>
#include <mutex>
#include <string>

extern "C" {
int _rtb_WIN_error_table_initializer_done = 0;
int _rtb_RTLD_error_table_initializer_done = 0;
int _rtb_DNS_error_table_initializer_done = 0;
int _rtb_PIPE_error_table_initializer_done = 0;
int _rtb_BNUM_error_table_initializer_done = 0;
int _rtb_CRPT_error_table_initializer_done = 0;
}

namespace {

struct Entry {
  int code;
  const char* text;
};

struct Table {
  const char* name;
  const Entry* entries;
  std::size_t count;
  bool ready;
};

constexpr Entry kWin[] = {{0, "The operation completed successfully."},
                          {2, "The system cannot find the file specified."},
                          {3, "The system cannot find the path specified."},
                          {5, "Access is denied."}};
constexpr Entry kRtld[] = {{1, "shared object not found"}, {2, "symbol not found"}};
constexpr Entry kDns[] = {{1, "host not found"}, {2, "no address for host"}};
constexpr Entry kPipe[] = {{1, "pipe closed by peer"}, {2, "pipe busy"}};
constexpr Entry kBnum[] = {{1, "number out of range"}, {2, "division by zero"}};
constexpr Entry kCrpt[] = {{1, "bad key"}, {2, "bad signature"}};

template <std::size_t N>
constexpr Table table(const char* name, const Entry (&e)[N]) {
  return {name, e, N, false};
}

std::mutex gMutex;
Table gTables[] = {table("WIN", kWin),   table("RTLD", kRtld), table("DNS", kDns),
                   table("PIPE", kPipe), table("BNUM", kBnum), table("CRPT", kCrpt)};
// Reached through a function so that it is ready whenever a loader calls an
// init, even before this file's own static initialisation has run.
std::string& initOrder() {
  static std::string order;
  return order;
}

void ready(const char* name) {
  std::lock_guard<std::mutex> lock(gMutex);
  for (Table& t : gTables) {
    if (std::strcmp(t.name, name) == 0) t.ready = true;
  }
  std::string& order = initOrder();
  if (!order.empty()) order += ' ';
  order += name;
}

}  // namespace

extern "C" {

void _rtb_WIN_error_table_init(void) { ready("WIN"); }
void _rtb_RTLD_error_table_init(void) { ready("RTLD"); }
void _rtb_DNS_error_table_init(void) { ready("DNS"); }
void _rtb_PIPE_error_table_init(void) { ready("PIPE"); }
void _rtb_BNUM_error_table_init(void) { ready("BNUM"); }
void _rtb_CRPT_error_table_init(void) { ready("CRPT"); }

const char* rtb_error_tables_initialized(void) {
  // A copy per thread, so a later init cannot move the text under the caller.
  thread_local std::string copy;
  std::lock_guard<std::mutex> lock(gMutex);
  copy = initOrder();
  return copy.c_str();
}

const char* rtb_error_text(const char* name, int code) {
  if (!name) return nullptr;
  std::lock_guard<std::mutex> lock(gMutex);
  for (const Table& t : gTables) {
    if (std::strcmp(t.name, name) != 0 || !t.ready) continue;
    for (std::size_t i = 0; i < t.count; ++i) {
      if (t.entries[i].code == code) return t.entries[i].text;
    }
  }
  return nullptr;
}
}
