# The Windows installer: one setup program (NSIS) that puts the programs, the DLLs with
# their import libraries and headers, and the C++ runtime DLLs in one folder under
# Program Files, and registers an uninstaller that removes them again.
install(FILES ${SUITE_RUNTIME_DLLS} DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)

set(CPACK_GENERATOR NSIS)
set(CPACK_PACKAGE_NAME "Vantora Suite")
set(CPACK_PACKAGE_VENDOR "Vantora")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Vantora host-side support suite")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Vantora Suite")
set(CPACK_PACKAGE_FILE_NAME "vantora-suite-${PROJECT_VERSION}-win32")
set(CPACK_NSIS_DISPLAY_NAME "Vantora Suite ${PROJECT_VERSION}")
set(CPACK_NSIS_PACKAGE_NAME "Vantora Suite")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES")
# A second installation replaces the first rather than piling up beside it.
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# Debug information stays in the build tree; the installed files are stripped.
set(CPACK_STRIP_FILES ON)
# One installer with everything; the Debian packages are where the parts are split.
set(CPACK_MONOLITHIC_INSTALL ON)
include(CPack)
