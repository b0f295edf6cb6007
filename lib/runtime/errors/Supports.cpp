#include "Supports.h"

namespace Rtl {

bool Supports(const std::exception& object, const IID& iid, void** intf) noexcept {
  *intf = nullptr;
  // Interfaces are reached from the object whatever its class: a cross cast.
  auto* unknown = dynamic_cast<IUnknown*>(const_cast<std::exception*>(&object));
  return unknown && SUCCEEDED(unknown->QueryInterface(iid, intf)) && *intf;
}

}  // namespace Rtl
