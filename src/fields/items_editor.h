#pragma once
// The items editor: a window in which the user creates an exception word
// list or edits one, adds, deletes and sorts its items, and saves it under
// a name of his choice. It never changes a list in use by Divide.

#include <string>

namespace tabrook {

enum class ItemsEditMode { kEdit = 1, kCreate = 2 };

// The most items the editor holds; an items file with more is not edited.
inline constexpr int kMaxItems = 500;

// kEdit first lets the user pick an items file of the extension and gives
// its base name back in `name`; leaving that picker closes the editor at
// once. kCreate starts with one empty item. F1 shows the topic `tag`.
void EditItems(ItemsEditMode mode, const std::string& title, const std::string& ext,
               const std::string& tag, std::string& name);

}  // namespace tabrook
