# The Windows installers, both made by CPack from the Windows tree:
#   cpack -G NSIS      the setup program (vantora-suite-<version>-win32.exe) for a desktop,
#   cpack -G External  the MSI (vantora-suite-<version>-win32.msi, built by wixl) that Group
#                      Policy and software-distribution tools deploy to a fleet.
# Both install into one folder under Program Files with two parts: Runtime (programs, DLLs,
# C++ runtime DLLs, README.txt; selected by default) and Development (headers, import
# libraries, CMake and pkg-config files, parcelkit-tool.exe; not selected by default).
# Every shipped program and DLL is stripped, and when a certificate is configured every
# one of them, the setup program, its uninstaller and the MSI are signed (osslsigncode).
install(FILES ${SUITE_RUNTIME_DLLS} DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)
install(TARGETS parcelkit-tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT parcelkit-dev)
# What an administrator reads first: the silent switches, exit statuses and registry view.
configure_file(${CMAKE_CURRENT_LIST_DIR}/windows/README.txt.in ${CMAKE_BINARY_DIR}/README.txt
               @ONLY NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_BINARY_DIR}/README.txt DESTINATION . COMPONENT runtime)

# Signing, off by default: a PEM certificate (chain) and its unencrypted PEM key.
set(SUITE_SIGNING_CERT "" CACHE FILEPATH "PEM certificate that signs the Windows binaries and installers")
set(SUITE_SIGNING_KEY "" CACHE FILEPATH "PEM private key of SUITE_SIGNING_CERT")
if(SUITE_SIGNING_CERT AND NOT SUITE_SIGNING_KEY)
  message(FATAL_ERROR "SUITE_SIGNING_CERT needs SUITE_SIGNING_KEY")
endif()

set(CPACK_GENERATOR NSIS External)
set(CPACK_PACKAGE_NAME "Vantora Suite")
set(CPACK_PACKAGE_VENDOR "Vantora")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Vantora host-side support suite")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Vantora Suite")
# The file names, display name and signing lines follow from these at cpack time.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/windows/CPackOptions.cmake)
# Debug information stays in the build tree; the pre-build script strips what install()
# copies as plain files too (the C++ runtime DLLs).
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/windows/StripAndSign.cmake)
set(CPACK_SUITE_STRIP ${CMAKE_STRIP})
set(CPACK_SUITE_SIGN_SCRIPT ${PROJECT_SOURCE_DIR}/scripts/windows/sign-file.sh)
set(CPACK_SUITE_SIGNING_CERT ${SUITE_SIGNING_CERT})
set(CPACK_SUITE_SIGNING_KEY ${SUITE_SIGNING_KEY})
set(CPACK_SUITE_URL "https://www.vantora.com/")
set(CPACK_SUITE_COPYRIGHT "Copyright (C) Vantora")
# One icon for the setup program, the uninstaller and the Add/Remove Programs entry.
set(CPACK_SUITE_ICON ${CMAKE_CURRENT_LIST_DIR}/windows/vantora-suite.ico)

# The two parts. Every install() component belongs to one: Development takes these,
# Runtime the rest. CPack stages everything in one tree; the pre-build script lists each
# part's files from the components (cmake --install --component) for both installers.
set(CPACK_MONOLITHIC_INSTALL ON)
set(CPACK_SUITE_BINARY_DIR ${CMAKE_BINARY_DIR})
set(CPACK_SUITE_DEVELOPMENT_COMPONENTS tagwire-dev parcelkit-dev)
set(CPACK_SUITE_RUNTIME_DESCRIPTION "The programs and DLLs, with the C++ runtime DLLs they load")
set(CPACK_SUITE_DEVELOPMENT_DESCRIPTION
    "Headers, import libraries, CMake and pkg-config files, and parcelkit-tool.exe")

# NSIS, through the project's copy of CPack's template (cmake/windows/NSIS.template.in).
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/windows)
set(CPACK_NSIS_PACKAGE_NAME "Vantora Suite")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES")
# A second installation replaces the first rather than piling up beside it.
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_MUI_ICON ${CPACK_SUITE_ICON})
set(CPACK_NSIS_MUI_UNIICON ${CPACK_SUITE_ICON})
# Add/Remove Programs: the uninstaller's icon (the suite's), the vendor's page.
set(CPACK_NSIS_INSTALLED_ICON_NAME "Uninstall.exe")
set(CPACK_NSIS_URL_INFO_ABOUT ${CPACK_SUITE_URL})
# The one program a user starts from the Start menu; the others are command-line tools.
set(CPACK_PACKAGE_EXECUTABLES RosterSeed RosterSeed)

# The MSI: CPack stages the files, cmake/windows/BuildMsi.cmake writes the WiX source
# and runs wixl.
set(CPACK_EXTERNAL_ENABLE_STAGING ON)
set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/windows/BuildMsi.cmake)
# Fixed for the product's life: every later version finds and replaces the installed one.
set(CPACK_SUITE_MSI_UPGRADE_CODE "6F0E3B5C-2D4A-4C1E-9B7A-5E8D3F21A6C4")
include(CPack)
