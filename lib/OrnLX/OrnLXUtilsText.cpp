/*
 * Builds a joined text item by item, without a leading separator.
 */
#include "OrnLX/OrnLXUtilsText.h"

namespace Orn {

void AppendWithSeparator(String& text, const String& item, const String& separator) {
  if (text.empty())
    text = item;
  else
    text += separator + item;
}

}  // namespace Orn
