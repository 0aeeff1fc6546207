# CPack External script of the Windows tree: writes the WiX source of the MSI from the
# staged components and builds it with wixl (msitools), then signs it when a certificate
# is configured. Features: Runtime (always) and Development (INSTALLLEVEL 1 leaves it out;
# ADDLOCAL=Development adds it). Per machine, under Program Files, with a fixed upgrade
# code so that a later version replaces an earlier one and an earlier one is refused.
cmake_policy(VERSION 3.18)
find_program(SUITE_WIXL wixl)
if(NOT SUITE_WIXL)
  message(FATAL_ERROR "wixl is missing (bash scripts/install-deps.sh --windows)")
endif()

set(stage ${CPACK_TEMPORARY_DIRECTORY})
set(msi ${CPACK_TOPLEVEL_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.msi)
set(wxs ${CPACK_TOPLEVEL_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.wxs)

function(xml_escape out text)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  string(REPLACE "\"" "&quot;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# An identifier the MSI tables accept, stable for a path: the same file keeps its
# component across versions.
function(wix_id out prefix key)
  string(MD5 hash "${key}")
  string(SUBSTRING ${hash} 0 20 hash)
  set(${out} ${prefix}${hash} PARENT_SCOPE)
endfunction()

# Every staged file, as "<feature>|<relative path>|<source path>"; the pre-build script
# listed the Development part's files.
file(STRINGS ${CPACK_TOPLEVEL_DIRECTORY}/development-files.txt development_files)
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${stage} ${stage}/*)
set(entries "")
set(dirs "")
foreach(relative IN LISTS files)
  set(feature Runtime)
  if(relative IN_LIST development_files)
    set(feature Development)
  endif()
  list(APPEND entries "${feature}|${relative}|${stage}/${relative}")
  get_filename_component(dir ${relative} DIRECTORY)
  while(dir)
    list(APPEND dirs ${dir})
    get_filename_component(dir ${dir} DIRECTORY)
  endwhile()
endforeach()
list(REMOVE_DUPLICATES dirs)
list(SORT entries)

# The folder tree under INSTALLDIR, each folder with its files' components.
set(runtime_refs "")
set(development_refs "")
function(emit_directory relative indent)
  set(xml "")
  foreach(entry IN LISTS entries)
    string(REPLACE "|" ";" fields "${entry}")
    list(GET fields 0 feature)
    list(GET fields 1 path)
    list(GET fields 2 source)
    get_filename_component(dir "${path}" DIRECTORY)
    if(NOT dir STREQUAL relative)
      continue()
    endif()
    get_filename_component(name "${path}" NAME)
    wix_id(component_id c "${path}")
    wix_id(file_id f "${path}")
    xml_escape(name_xml "${name}")
    # wixl takes files only by names relative to the source's folder.
    file(RELATIVE_PATH source "${CPACK_TOPLEVEL_DIRECTORY}" "${source}")
    xml_escape(source_xml "${source}")
    string(APPEND xml "${indent}<Component Id=\"${component_id}\" Guid=\"*\">\n")
    string(APPEND xml "${indent}  <File Id=\"${file_id}\" Name=\"${name_xml}\" Source=\"${source_xml}\" KeyPath=\"yes\"/>\n")
    string(APPEND xml "${indent}</Component>\n")
    if(feature STREQUAL "Runtime")
      string(APPEND runtime_refs "      <ComponentRef Id=\"${component_id}\"/>\n")
    else()
      string(APPEND development_refs "      <ComponentRef Id=\"${component_id}\"/>\n")
    endif()
  endforeach()
  foreach(dir IN LISTS dirs)
    get_filename_component(parent "${dir}" DIRECTORY)
    if(NOT parent STREQUAL relative)
      continue()
    endif()
    get_filename_component(name "${dir}" NAME)
    wix_id(dir_id d "${dir}")
    xml_escape(name_xml "${name}")
    string(APPEND xml "${indent}<Directory Id=\"${dir_id}\" Name=\"${name_xml}\">\n")
    emit_directory("${dir}" "${indent}  ")
    string(APPEND xml "${child_xml}")
    string(APPEND xml "${indent}</Directory>\n")
  endforeach()
  set(child_xml "${xml}" PARENT_SCOPE)
  set(runtime_refs "${runtime_refs}" PARENT_SCOPE)
  set(development_refs "${development_refs}" PARENT_SCOPE)
endfunction()
list(SORT dirs)
emit_directory("" "          ")
set(tree "${child_xml}")

xml_escape(name "${CPACK_PACKAGE_NAME}")
xml_escape(vendor "${CPACK_PACKAGE_VENDOR}")
xml_escape(summary "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}")
xml_escape(folder "${CPACK_PACKAGE_INSTALL_DIRECTORY}")
file(WRITE ${wxs} "<?xml version=\"1.0\" encoding=\"utf-8\"?>
<Wix xmlns=\"http://schemas.microsoft.com/wix/2006/wi\">
  <Product Id=\"*\" Name=\"${name}\" Language=\"1033\" Version=\"${CPACK_PACKAGE_VERSION}\"
           Manufacturer=\"${vendor}\" UpgradeCode=\"${CPACK_SUITE_MSI_UPGRADE_CODE}\">
    <Package InstallerVersion=\"500\" Compressed=\"yes\" InstallScope=\"perMachine\"
             Description=\"${summary}\" Manufacturer=\"${vendor}\"/>
    <Media Id=\"1\" Cabinet=\"suite.cab\" EmbedCab=\"yes\"/>
    <MajorUpgrade DowngradeErrorMessage=\"A newer version of ${name} is already installed.\"/>

    <Icon Id=\"VantoraSuite.ico\" SourceFile=\"vantora-suite.ico\"/>
    <Property Id=\"ARPPRODUCTICON\" Value=\"VantoraSuite.ico\"/>
    <Property Id=\"ARPURLINFOABOUT\" Value=\"${CPACK_SUITE_URL}\"/>
    <Property Id=\"ARPNOMODIFY\" Value=\"1\"/>
    <!-- The folder of an installed version, so that removing it and upgrading it use
         the folder INSTALLDIR named at installation rather than the default. -->
    <Property Id=\"INSTALLDIR\">
      <RegistrySearch Id=\"InstalledFolder\" Root=\"HKLM\" Key=\"Software\\${vendor}\\${name}\"
                      Name=\"InstallDir\" Type=\"raw\"/>
    </Property>
    <CustomAction Id=\"SetInstallLocation\" Property=\"ARPINSTALLLOCATION\" Value=\"[INSTALLDIR]\"/>
    <InstallExecuteSequence>
      <!-- Right after CostFinalize (1000), where INSTALLDIR is final; wixl places an
           After= action at the end, past RegisterProduct. -->
      <Custom Action=\"SetInstallLocation\" Sequence=\"1001\"/>
    </InstallExecuteSequence>

    <Directory Id=\"TARGETDIR\" Name=\"SourceDir\">
      <Directory Id=\"ProgramFilesFolder\">
        <Directory Id=\"INSTALLDIR\" Name=\"${folder}\">
${tree}        </Directory>
      </Directory>
      <Directory Id=\"ProgramMenuFolder\">
        <Directory Id=\"SuiteMenuFolder\" Name=\"${folder}\">
          <Component Id=\"Registration\" Guid=\"*\">
            <Shortcut Id=\"RosterSeedShortcut\" Name=\"RosterSeed\" Target=\"[INSTALLDIR]bin\\RosterSeed.exe\"
                      WorkingDirectory=\"INSTALLDIR\"/>
            <RemoveFolder Id=\"SuiteMenuFolderRemove\" On=\"uninstall\"/>
            <RegistryValue Root=\"HKLM\" Key=\"Software\\${vendor}\\${name}\" Name=\"InstallDir\"
                           Type=\"string\" Value=\"[INSTALLDIR]\" KeyPath=\"yes\"/>
          </Component>
        </Directory>
      </Directory>
    </Directory>

    <Feature Id=\"Runtime\" Title=\"Runtime\" Level=\"1\" Absent=\"disallow\"
             Description=\"${CPACK_SUITE_RUNTIME_DESCRIPTION}\">
      <ComponentRef Id=\"Registration\"/>
${runtime_refs}    </Feature>
    <Feature Id=\"Development\" Title=\"Development\" Level=\"1000\"
             Description=\"${CPACK_SUITE_DEVELOPMENT_DESCRIPTION}\">
${development_refs}    </Feature>
  </Product>
</Wix>
")

configure_file(${CPACK_SUITE_ICON} ${CPACK_TOPLEVEL_DIRECTORY}/vantora-suite.ico COPYONLY)
execute_process(COMMAND ${SUITE_WIXL} --arch x86 -o ${msi} ${wxs}
                WORKING_DIRECTORY ${CPACK_TOPLEVEL_DIRECTORY} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "wixl failed on ${wxs}")
endif()
if(CPACK_SUITE_SIGNING_CERT)
  execute_process(COMMAND bash ${CPACK_SUITE_SIGN_SCRIPT} ${CPACK_SUITE_SIGNING_CERT}
                          ${CPACK_SUITE_SIGNING_KEY} ${msi} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "signing failed: ${msi}")
  endif()
endif()
set(CPACK_EXTERNAL_BUILT_PACKAGES ${msi})
