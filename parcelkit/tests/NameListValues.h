// The texts of a returned name list, in order, for comparing in tests.
#pragma once

#include <string>
#include <vector>

#include "parcelkit/VNTNameList.h"

namespace parcelkit_test {

inline std::vector<std::string> names(const VNTSmrPtr<VNTValSlist<VNTString>>& list) {
  std::vector<std::string> out;
  VNTValSlist<VNTString>::Cursor c(*list);
  while (c.next()) out.push_back(c.value().str());
  return out;
}

}  // namespace parcelkit_test
