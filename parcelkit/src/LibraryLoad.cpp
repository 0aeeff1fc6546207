// What ParcelKit does when it is loaded: set up rtbase's error tables it uses,
// in a fixed order, then make sure the runtime is a multithreaded one.
#include "rtbase/rtb_error_tables.h"
#include "rtbase/rtb_si.h"

namespace {

void initTable(int& done, void (*init)()) {
  if (done == 0) {
    done = 1;
    init();
  }
}

__attribute__((constructor)) void parcelKitLoad() {
  initTable(_rtb_WIN_error_table_initializer_done, _rtb_WIN_error_table_init);
  initTable(_rtb_RTLD_error_table_initializer_done, _rtb_RTLD_error_table_init);
  initTable(_rtb_DNS_error_table_initializer_done, _rtb_DNS_error_table_init);
  initTable(_rtb_PIPE_error_table_initializer_done, _rtb_PIPE_error_table_init);
  initTable(_rtb_BNUM_error_table_initializer_done, _rtb_BNUM_error_table_init);
  initTable(_rtb_CRPT_error_table_initializer_done, _rtb_CRPT_error_table_init);
  rtb_si_require_multithreaded();
}

}  // namespace
