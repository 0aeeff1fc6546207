// Error-message tables of rtbase. Each table has a flag that is 0 until the table
// is set up; a library that uses a table sets the flag to 1 and then calls the
// table's init, once, when it is loaded.
#pragma once

extern "C" {

extern int _rtb_WIN_error_table_initializer_done;
extern int _rtb_RTLD_error_table_initializer_done;
extern int _rtb_DNS_error_table_initializer_done;
extern int _rtb_PIPE_error_table_initializer_done;
extern int _rtb_BNUM_error_table_initializer_done;
extern int _rtb_CRPT_error_table_initializer_done;

void _rtb_WIN_error_table_init(void);
void _rtb_RTLD_error_table_init(void);
void _rtb_DNS_error_table_init(void);
void _rtb_PIPE_error_table_init(void);
void _rtb_BNUM_error_table_init(void);
void _rtb_CRPT_error_table_init(void);

// The names of the tables set up so far, in the order their init ran, separated
// by blanks ("WIN RTLD ..."). A table whose init runs again is listed again.
const char* rtb_error_tables_initialized(void);

// The text of `code` in the named table ("WIN", "RTLD", ...), or null when the
// table is not set up or has no text for the code.
const char* rtb_error_text(const char* table, int code);
}
