# What Windows and inventory tools read from each program and DLL of the Windows tree: a
# version resource, and in a program the application manifest. Without a manifest a 32-bit
# program that an administrator runs unelevated has its HKEY_LOCAL_MACHINE and protected-folder
# writes redirected to the user's VirtualStore, and runs under a compatibility layer.
set(SUITE_COMPANY_NAME "Vantora")
set(SUITE_PRODUCT_NAME "Vantora Suite")

# suite_windows_identity(<target> DESCRIPTION <text>
#                        [EXECUTION_LEVEL asInvoker|requireAdministrator]
#                        [COMMON_CONTROLS] [DPI_AWARE] [UTF8_CODE_PAGE])
# Adds a resource script to <target> with its version resource and, when EXECUTION_LEVEL
# is given (programs), its manifest: that execution level, every Windows from Vista to 10
# and 11 as supported, and optionally Common Controls 6 (visual styles), system DPI
# awareness and UTF-8 as the process's ANSI code page.
function(suite_windows_identity target)
  cmake_parse_arguments(ARG "COMMON_CONTROLS;DPI_AWARE;UTF8_CODE_PAGE" "DESCRIPTION;EXECUTION_LEVEL" "" ${ARGN})
  if(NOT ARG_DESCRIPTION)
    message(FATAL_ERROR "suite_windows_identity(${target}): DESCRIPTION is required")
  endif()
  enable_language(RC)
  set(templates ${PROJECT_SOURCE_DIR}/cmake/windows)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_identity)

  set(IDENTITY_COMPANY "${SUITE_COMPANY_NAME}")
  set(IDENTITY_PRODUCT "${SUITE_PRODUCT_NAME}")
  set(IDENTITY_DESCRIPTION "${ARG_DESCRIPTION}")
  set(IDENTITY_NAME ${target})
  set(IDENTITY_VERSION "${PROJECT_VERSION}")
  foreach(part MAJOR MINOR PATCH TWEAK)
    set(IDENTITY_${part} 0)
    if(NOT "${PROJECT_VERSION_${part}}" STREQUAL "")
      set(IDENTITY_${part} ${PROJECT_VERSION_${part}})
    endif()
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    set(IDENTITY_FILE_TYPE VFT_APP)
  else()
    set(IDENTITY_FILE_TYPE VFT_DLL)
  endif()

  set(IDENTITY_MANIFEST_RESOURCE "")
  if(ARG_EXECUTION_LEVEL)
    if(NOT ARG_EXECUTION_LEVEL MATCHES "^(asInvoker|requireAdministrator)$")
      message(FATAL_ERROR "suite_windows_identity(${target}): unknown execution level ${ARG_EXECUTION_LEVEL}")
    endif()
    set(IDENTITY_EXECUTION_LEVEL ${ARG_EXECUTION_LEVEL})
    set(IDENTITY_DEPENDENCIES "")
    set(IDENTITY_WINDOWS_SETTINGS "")
    if(ARG_COMMON_CONTROLS)
      file(READ ${templates}/common_controls.xml IDENTITY_DEPENDENCIES)
    endif()
    if(ARG_DPI_AWARE)
      string(APPEND IDENTITY_WINDOWS_SETTINGS
        "      <dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true</dpiAware>\n")
    endif()
    if(ARG_UTF8_CODE_PAGE)
      string(APPEND IDENTITY_WINDOWS_SETTINGS
        "      <activeCodePage xmlns=\"http://schemas.microsoft.com/SMI/2019/WindowsSettings\">UTF-8</activeCodePage>\n")
    endif()
    if(NOT IDENTITY_WINDOWS_SETTINGS STREQUAL "")
      set(IDENTITY_WINDOWS_SETTINGS
        "  <application xmlns=\"urn:schemas-microsoft-com:asm.v3\">\n    <windowsSettings>\n${IDENTITY_WINDOWS_SETTINGS}    </windowsSettings>\n  </application>\n")
    endif()
    configure_file(${templates}/program.manifest.in ${out}.manifest @ONLY)
    # 1 is the resource a program's manifest has (CREATEPROCESS_MANIFEST_RESOURCE_ID), 24 RT_MANIFEST.
    set(IDENTITY_MANIFEST_RESOURCE "1 24 \"${out}.manifest\"")
  endif()

  configure_file(${templates}/identity.rc.in ${out}.rc.in @ONLY)
  # The file's own name, as the build names it.
  file(GENERATE OUTPUT ${out}.rc INPUT ${out}.rc.in)
  target_sources(${target} PRIVATE ${out}.rc)
  set_source_files_properties(${out}.rc PROPERTIES GENERATED TRUE OBJECT_DEPENDS "${out}.rc.in")
  if(ARG_EXECUTION_LEVEL)
    set_property(SOURCE ${out}.rc APPEND PROPERTY OBJECT_DEPENDS ${out}.manifest)
  endif()
endfunction()
