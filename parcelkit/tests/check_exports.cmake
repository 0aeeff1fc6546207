# ParcelKit exports its interface and nothing else: the classes VNTUnzipper, VNTZipper,
# VNTZipUtilityHelper, VNTBoundsException and CParcelKit, the name-list smart-pointer
# instances, VNTSmrPtrImpl's assignment, the placeholders fnParcelKit and nParcelKit, and
# the process's one log (VNTLog), on ELF under a versioned SONAME and on Windows in the DLL's
# export table. On ELF the template instances of the standard library that the code uses
# keep their default visibility (vague linkage, merged by the dynamic linker): no interface.
#   -DLIBRARY=... -DSONAME=...                       (ELF: nm and objdump of the host)
#   -DLIBRARY=... -DOBJDUMP=... -DCXXFILT=...        (PE: the cross tools)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/ExportedSymbols.cmake)
suite_exported_symbols(names)

set(interface "^((typeinfo (name )?|vtable )for )?(CParcelKit|VNTUnzipper|VNTZipper|VNTZipUtilityHelper|VNTBoundsException|VNTLog)(::|$)")
set(instances "^VNTSmrPtr<(VNTValSlist<VNTString> ?>|mantle::log::ILogDestination>::VNTSmrPtr\\(|VNTCriticalSection>::VNTSmrPtr\\()")
set(count 0)
set(found "")
foreach(name IN LISTS names)
  if(name MATCHES "${interface}" OR name MATCHES "${instances}" OR name MATCHES "^(fnParcelKit\\(\\)|nParcelKit)$"
     OR name STREQUAL "VNTSmrPtrImpl::operator=(VNTSmrPtrImpl const&)")
    math(EXPR count "${count} + 1")
    string(APPEND found "${name}\n")
  elseif(DEFINED SONAME AND (name MATCHES "^(void |typeinfo (name )?for |vtable for )?std::" OR name MATCHES "^__odr_asan"))
    # vague linkage of the standard library's templates; AddressSanitizer's markers
  else()
    message(FATAL_ERROR "exported symbol outside ParcelKit's interface: ${name}")
  endif()
endforeach()

# What every caller needs is there, on both systems.
foreach(required
    "fnParcelKit()" "nParcelKit" "CParcelKit::CParcelKit()" "VNTSmrPtrImpl::operator=(VNTSmrPtrImpl const&)"
    "VNTUnzipper::openZip(VNTString)" "VNTUnzipper::unzipTo(VNTString, bool)"
    "VNTZipper::addFilesToZip(VNTSmrPtr<VNTValSlist<VNTString> >)"
    "VNTZipUtilityHelper::getListFile(VNTString, VNTString&, unsigned int&)"
    "VNTBoundsException::VNTBoundsException()" "typeinfo for VNTBoundsException"
    "VNTSmrPtr<VNTValSlist<VNTString> >::_Release()" "VNTSmrPtr<VNTValSlist<VNTString> >::operator->() const"
    "VNTSmrPtr<VNTCriticalSection>::VNTSmrPtr(VNTCriticalSection*)"
    "VNTSmrPtr<mantle::log::ILogDestination>::VNTSmrPtr(mantle::log::ILogDestination*)"
    "VNTLog::setSink(std::function<void (VNTLogRecord const&)>)")
  string(FIND "${found}" "${required}\n" at)
  if(at LESS 0)
    message(FATAL_ERROR "not exported: ${required}")
  endif()
endforeach()

suite_check_soname()
message(STATUS "${count} symbols of ParcelKit's interface, nothing else")
