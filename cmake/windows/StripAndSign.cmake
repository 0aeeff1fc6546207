# CPack pre-build script of the Windows installers: runs on the staged files before NSIS
# or wixl packs them. Strips every program and DLL (the C++ runtime DLLs come with their
# debug information: libstdc++-6.dll is 21.5 MB with it, 3.9 MB without) and, when a
# certificate is configured, signs each one.
cmake_policy(VERSION 3.18)
file(GLOB_RECURSE binaries LIST_DIRECTORIES false
     "${CPACK_TEMPORARY_DIRECTORY}/*.exe" "${CPACK_TEMPORARY_DIRECTORY}/*.dll")
foreach(binary IN LISTS binaries)
  execute_process(COMMAND ${CPACK_SUITE_STRIP} --strip-all "${binary}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "stripping failed: ${binary}")
  endif()
  if(CPACK_SUITE_SIGNING_CERT)
    execute_process(COMMAND bash ${CPACK_SUITE_SIGN_SCRIPT} ${CPACK_SUITE_SIGNING_CERT}
                            ${CPACK_SUITE_SIGNING_KEY} "${binary}" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "signing failed: ${binary}")
    endif()
  endif()
endforeach()

# The two parts. The Development part holds the files of the development components;
# the Runtime part everything else that was staged. Both installers read this split:
# NSIS as two sections (suite-sections.nsh), the MSI script as a list of files.
set(listing ${CPACK_TOPLEVEL_DIRECTORY}/development-listing)
file(REMOVE_RECURSE ${listing})
foreach(component IN LISTS CPACK_SUITE_DEVELOPMENT_COMPONENTS)
  execute_process(COMMAND ${CMAKE_COMMAND} --install ${CPACK_SUITE_BINARY_DIR}
                          --component ${component} --prefix ${listing}
                  OUTPUT_QUIET RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "listing the files of ${component} failed")
  endif()
endforeach()
file(GLOB_RECURSE development LIST_DIRECTORIES false RELATIVE ${listing} ${listing}/*)
file(GLOB_RECURSE staged LIST_DIRECTORIES false RELATIVE ${CPACK_TEMPORARY_DIRECTORY}
     ${CPACK_TEMPORARY_DIRECTORY}/*)
list(SORT development)
list(SORT staged)
string(REPLACE ";" "\n" lines "${development}")
file(WRITE ${CPACK_TOPLEVEL_DIRECTORY}/development-files.txt "${lines}\n")

# One SetOutPath per folder, then its files, from the staged (stripped, signed) copies.
function(nsis_files out)
  set(text "")
  set(current_dir "-")
  foreach(relative IN LISTS ARGN)
    get_filename_component(dir "${relative}" DIRECTORY)
    if(NOT dir STREQUAL current_dir)
      string(REPLACE "/" "\\" windows_dir "${dir}")
      if(dir)
        string(APPEND text "  SetOutPath \"$INSTDIR\\${windows_dir}\"\n")
      else()
        string(APPEND text "  SetOutPath \"$INSTDIR\"\n")
      endif()
      set(current_dir "${dir}")
    endif()
    string(REPLACE "/" "\\" windows_path "${relative}")
    string(APPEND text "  File \"${CPACK_TEMPORARY_DIRECTORY}/${relative}\"\n")
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
set(runtime ${staged})
list(REMOVE_ITEM runtime ${development})
foreach(relative IN LISTS development)
  if(NOT relative IN_LIST staged)
    message(FATAL_ERROR "not staged: ${relative}")
  endif()
endforeach()
nsis_files(runtime_lines ${runtime})
nsis_files(development_lines ${development})
file(WRITE ${CPACK_TOPLEVEL_DIRECTORY}/suite-sections.nsh
"Section \"Runtime\" SecRuntime
  SectionIn RO
${runtime_lines}SectionEnd

Section /o \"Development\" SecDevelopment
${development_lines}SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT \${SecRuntime} \"${CPACK_SUITE_RUNTIME_DESCRIPTION}\"
  !insertmacro MUI_DESCRIPTION_TEXT \${SecDevelopment} \"${CPACK_SUITE_DEVELOPMENT_DESCRIPTION}\"
!insertmacro MUI_FUNCTION_DESCRIPTION_END
")
