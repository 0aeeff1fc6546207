// The reference-counted list of names that crosses ParcelKit's interface, and the
// smart-pointer instances that ParcelKit compiles and exports.
#pragma once

#include "parcelkit/ParcelKitExport.h"
#include "parcelkit/VNTSmrPtr.h"
#include "parcelkit/VNTValSlist.h"
#include "vantoutilities/VNTString.h"

namespace mantle {
namespace log {
// A destination of log records; ParcelKit only hands out smart pointers to it.
class ILogDestination;
}  // namespace log
}  // namespace mantle

// A critical section; ParcelKit only hands out smart pointers to it.
class VNTCriticalSection;

using VNTNameList = VNTValSlist<VNTString>;
using VNTNameListPtr = VNTSmrPtr<VNTValSlist<VNTString>>;

#if !defined(_WIN32)
extern template class PARCELKIT_API VNTSmrPtr<VNTValSlist<VNTString>>;
extern template PARCELKIT_API VNTSmrPtr<mantle::log::ILogDestination>::VNTSmrPtr(
    mantle::log::ILogDestination*);
extern template PARCELKIT_API VNTSmrPtr<VNTCriticalSection>::VNTSmrPtr(VNTCriticalSection*);
#elif defined(PARCELKIT_BUILDING)
// GCC's PE target exports an explicitly instantiated class template only
// member by member. A caller on Windows compiles these inline members itself
// (a DLL cannot lend inline code), so it sees no declaration here.
extern template PARCELKIT_API VNTNameListPtr::VNTSmrPtr(VNTNameList*);
extern template PARCELKIT_API VNTNameListPtr::VNTSmrPtr(const VNTNameListPtr&);
extern template PARCELKIT_API VNTNameListPtr::~VNTSmrPtr();
extern template PARCELKIT_API VNTNameListPtr& VNTNameListPtr::operator=(const VNTNameListPtr&);
extern template PARCELKIT_API VNTNameList* VNTNameListPtr::Get() const;
extern template PARCELKIT_API bool VNTNameListPtr::IsNull() const;
extern template PARCELKIT_API VNTNameList* VNTNameListPtr::operator->() const;
extern template PARCELKIT_API VNTNameList& VNTNameListPtr::operator*() const;
extern template PARCELKIT_API long VNTNameListPtr::_Release();
extern template PARCELKIT_API VNTSmrPtr<mantle::log::ILogDestination>::VNTSmrPtr(
    mantle::log::ILogDestination*);
extern template PARCELKIT_API VNTSmrPtr<VNTCriticalSection>::VNTSmrPtr(VNTCriticalSection*);
#endif
