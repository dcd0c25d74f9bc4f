#pragma once
// HelpTag for the life of one screen or dialog: the tag it had before comes
// back when the scope ends, on every path out of it.

#include <string>
#include <utility>

#include "globals/globals.h"

namespace tabrook {

class ScopedHelpTag {
 public:
  // Keeps the tag as it is; whatever the scope sets is undone at its end.
  ScopedHelpTag() : kept_(HelpTag) {}
  // Sets `tag` for the scope.
  explicit ScopedHelpTag(std::string tag) : kept_(HelpTag) { HelpTag = std::move(tag); }
  ~ScopedHelpTag() { HelpTag = kept_; }

  ScopedHelpTag(const ScopedHelpTag&) = delete;
  ScopedHelpTag& operator=(const ScopedHelpTag&) = delete;

 private:
  std::string kept_;
};

}  // namespace tabrook
