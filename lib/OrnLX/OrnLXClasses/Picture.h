// The picture a progress indicator carries: an owned image (its encoded
// bytes and format name, such as "png") that tells its owner when it changes.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "runtime/Types.h"

namespace Orn {

class TPicture {
 public:
  using TChangeEvent = std::function<void(TPicture& sender)>;

  TPicture() = default;
  TPicture(const TPicture&) = delete;
  TPicture& operator=(const TPicture&) = delete;

  const Rtl::String& Format() const noexcept { return FFormat; }
  const std::vector<std::uint8_t>& Data() const noexcept { return FData; }
  bool Empty() const noexcept { return FData.empty(); }

  // Each of these changes the picture and then calls OnChange, if set.
  void SetImage(Rtl::String format, std::vector<std::uint8_t> data);
  // Copies the image of source; null empties the picture.
  void Assign(const TPicture* source);
  void Clear();

  TChangeEvent OnChange;

 private:
  void Changed();

  Rtl::String FFormat;
  std::vector<std::uint8_t> FData;
};

}  // namespace Orn
