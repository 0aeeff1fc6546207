// What ParcelKit does when it is loaded, and its placeholders.
#include <gtest/gtest.h>

#include <string>

#include "parcelkit/ParcelKit.h"
#include "rtbase/rtb_error_tables.h"
#include "rtbase/rtb_si.h"

namespace {

// The initializers report, as one space-separated string, the six tables in the order they ran,
// and each table's done flag must then read 1. A lookup by table name and code must already return
// text.
TEST(LibraryLoadTest, ErrorTablesAreSetUpOnceInOrder) {
  EXPECT_EQ(std::string(rtb_error_tables_initialized()), "WIN RTLD DNS PIPE BNUM CRPT");
  for (int* flag : {&_rtb_WIN_error_table_initializer_done, &_rtb_RTLD_error_table_initializer_done,
                    &_rtb_DNS_error_table_initializer_done, &_rtb_PIPE_error_table_initializer_done,
                    &_rtb_BNUM_error_table_initializer_done, &_rtb_CRPT_error_table_initializer_done}) {
    EXPECT_EQ(*flag, 1);
  }
  EXPECT_STREQ(rtb_error_text("WIN", 2), "The system cannot find the file specified.");
}

TEST(LibraryLoadTest, PanicStopsTheProcessNamingThePlace) {
  // The death test runs the panic in a child process and matches its error output, which must name
  // the file and line that were passed in.
  EXPECT_DEATH(rtb_si_panic_internal("rtbase/rtb_si.h", 1113), "rtbase panic at rtbase/rtb_si.h:1113");
}

TEST(LibraryLoadTest, Placeholders) {
  // These exported placeholders hold fixed values, and two default-built objects only have to
  // assign.
  EXPECT_EQ(fnParcelKit(), 42);
  EXPECT_EQ(nParcelKit, 0);
  CParcelKit a, b;
  a = b;
}

}  // namespace
