// The class library's binary search over positions 0 .. count - 1.
#pragma once

namespace Rtl {

// orderAt(i) answers how the item at i compares with the one looked for
// (negative, 0, positive). index is where the search ended: in an ordered
// list the first item not less than the one looked for. The answer is true
// when an equal item was met on the way, and then, in an ordered list, index
// is the first of the equal items.
template <typename OrderAt>
bool BinarySearch(int count, OrderAt orderAt, int& index) {
  int low = 0;
  int high = count - 1;
  bool found = false;
  while (low <= high) {
    const int middle = low + (high - low) / 2;
    const int order = orderAt(middle);
    if (order < 0) {
      low = middle + 1;
    } else {
      high = middle - 1;
      if (order == 0) found = true;
    }
  }
  index = low;
  return found;
}

}  // namespace Rtl
