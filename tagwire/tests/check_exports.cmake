# The library exports class TLD and nothing else: on ELF under a versioned SONAME, on
# Windows from the DLL's export table.
#   -DLIBRARY=... -DSONAME=...                       (ELF: nm and objdump of the host)
#   -DLIBRARY=... -DOBJDUMP=... -DCXXFILT=...        (PE: the cross tools)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/ExportedSymbols.cmake)
suite_exported_symbols(names)

set(count 0)
foreach(name IN LISTS names)
  # Names of class TLD are TLD::..., "vtable for TLD", "typeinfo for TLD", ...; AddressSanitizer
  # adds one __odr_asan marker per exported global.
  if(NOT name MATCHES "(^|[ :])TLD(::|$| )" AND NOT name MATCHES "^__odr_asan\\._ZN3TLD")
    message(FATAL_ERROR "exported symbol outside class TLD: ${name}")
  endif()
  math(EXPR count "${count} + 1")
endforeach()
if(count LESS 10)
  message(FATAL_ERROR "class TLD is not exported (${count} symbols)")
endif()

suite_check_soname()
if(DEFINED SONAME)
  message(STATUS "${count} symbols, all of class TLD; SONAME ${SONAME}")
else()
  message(STATUS "${count} symbols, all of class TLD")
endif()
