// The smart-pointer instances that ParcelKit compiles for its callers.
#include "parcelkit/VNTNameList.h"

namespace mantle {
namespace log {
class ILogDestination {
 public:
  virtual ~ILogDestination() = default;
};
}  // namespace log
}  // namespace mantle

class VNTCriticalSection {};

// The export attribute comes with the declarations in VNTNameList.h.
#if defined(_WIN32)
template VNTNameListPtr::VNTSmrPtr(VNTNameList*);
template VNTNameListPtr::VNTSmrPtr(const VNTNameListPtr&);
template VNTNameListPtr::~VNTSmrPtr();
template VNTNameListPtr& VNTNameListPtr::operator=(const VNTNameListPtr&);
template VNTNameList* VNTNameListPtr::Get() const;
template bool VNTNameListPtr::IsNull() const;
template VNTNameList* VNTNameListPtr::operator->() const;
template VNTNameList& VNTNameListPtr::operator*() const;
template long VNTNameListPtr::_Release();
#else
template class VNTSmrPtr<VNTValSlist<VNTString> >;
#endif
template VNTSmrPtr<mantle::log::ILogDestination>::VNTSmrPtr(mantle::log::ILogDestination*);
template VNTSmrPtr<VNTCriticalSection>::VNTSmrPtr(VNTCriticalSection*);
