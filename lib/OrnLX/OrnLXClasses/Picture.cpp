/*
 * Format and bytes are replaced together before Changed runs, so an OnChange handler reads a
 * matching pair.
 */
#include "OrnLX/OrnLXClasses/Picture.h"

#include <utility>

namespace Orn {

void TPicture::SetImage(Rtl::String format, std::vector<std::uint8_t> data) {
  FFormat = std::move(format);
  FData = std::move(data);
  Changed();
}

void TPicture::Assign(const TPicture* source) {
  if (source == nullptr) {
    Clear();
    return;
  }
  // Assigning a picture to itself skips the copy but still notifies.
  if (source != this) {
    FFormat = source->FFormat;
    FData = source->FData;
  }
  Changed();
}

void TPicture::Clear() {
  FFormat.clear();
  FData.clear();
  Changed();
}

void TPicture::Changed() {
  if (OnChange) OnChange(*this);
}

}  // namespace Orn
