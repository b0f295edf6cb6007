// The cancel check of a progress indicator, as the folder walks and other
// long operations of the utility unit see it.
#pragma once

namespace Orn {

class IFlashCore {
 public:
  // Gives the display a chance to cancel: whatever it raises (the silent
  // abort, usually) ends the operation that asked.
  virtual void CheckCancel() = 0;

 protected:
  ~IFlashCore() = default;
};

}  // namespace Orn
