# Settings of the Windows tree (mingw-w64, i686): programs and DLLs in one folder, as
# Windows finds a program's DLLs beside it, with the C++ runtime DLLs copied there, so
# that an exception thrown in a suite DLL reaches the program through one shared runtime.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_SHARED_LIBRARY_PREFIX "")   # tagwire.dll, ParcelKit.dll

execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
                OUTPUT_VARIABLE suite_libstdcxx_dll OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libgcc_s_dw2-1.dll
                OUTPUT_VARIABLE suite_libgcc_dll OUTPUT_STRIP_TRAILING_WHITESPACE)
find_file(suite_winpthread_dll libwinpthread-1.dll PATHS /usr/${SUITE_MINGW_TRIPLE}/lib
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
set(SUITE_RUNTIME_DLLS ${suite_libstdcxx_dll} ${suite_libgcc_dll} ${suite_winpthread_dll})
foreach(dll IN LISTS SUITE_RUNTIME_DLLS)
  if(NOT EXISTS "${dll}")
    message(FATAL_ERROR "C++ runtime DLL not found: ${dll}")
  endif()
  file(COPY ${dll} DESTINATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/SuiteWindowsIdentity.cmake)

# Programs that load no suite DLL carry their runtime inside.
function(suite_static_runtime target)
  target_link_options(${target} PRIVATE -static -static-libgcc -static-libstdc++)
endfunction()

# The Windows name of a file of the build tree, as a program under Wine must be
# given it: the root of the build machine is drive Z:, with backslashes.
function(suite_windows_path out path)
  string(REPLACE "/" "\\" windows_path "${path}")
  set(${out} "Z:${windows_path}" PARENT_SCOPE)
endfunction()
