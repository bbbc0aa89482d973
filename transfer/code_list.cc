#include "transfer/code_list.h"

#include <algorithm>

namespace tpd {

CodeList::CodeList(bool sorted, const Collator& collator) : sorted_(sorted), collator_(collator) {}

// Texts are compared through their sort keys: equal keys are exactly the texts that the collation
// finds no difference between, and the keys' byte order is the collation order.

bool CodeList::AddIfNew(std::u16string_view text) {
  const std::string key = collator_.SortKey(text);
  if (!sorted_) {
    if (!first_.try_emplace(key, count_).second) return false;
  } else {
    const auto place = std::lower_bound(keys_.begin(), keys_.end(), key);
    if (place != keys_.end() && *place == key) return false;
    keys_.insert(place, key);
  }
  ++count_;
  return true;
}

int CodeList::Add(std::u16string_view text) { return AddWithKey(collator_.SortKey(text)); }

int CodeList::IndexOf(std::u16string_view text) const {
  return IndexOfKey(collator_.SortKey(text));
}

int CodeList::AddWithKey(const std::string& key) {
  if (!sorted_) {
    first_.try_emplace(key, count_);  // keeps the first position of a repeat
    return count_++;
  }
  const auto place = std::lower_bound(keys_.begin(), keys_.end(), key);
  const int position = static_cast<int>(place - keys_.begin());
  if (place == keys_.end() || *place != key) {
    keys_.insert(place, key);
    ++count_;
  }
  return position;
}

int CodeList::IndexOfKey(const std::string& key) const {
  if (!sorted_) {
    const auto found = first_.find(key);
    return found == first_.end() ? -1 : found->second;
  }
  const auto place = std::lower_bound(keys_.begin(), keys_.end(), key);
  if (place == keys_.end() || *place != key) return -1;
  return static_cast<int>(place - keys_.begin());
}

}  // namespace tpd
