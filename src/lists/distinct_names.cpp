#include "lists/distinct_names.h"

#include <algorithm>

#include "lists/current_list.h"
#include "screen/file_names.h"

namespace tabrook {

namespace {

// A name cut as ShortFileName cuts it: the base, and the extension it keeps.
struct NameParts {
  std::string base, ext;
  size_t room = 0;  // characters of the base that fit, the "~" not counted
};

NameParts PartsOf(const std::string& name, size_t width) {
  NameParts p;
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0 && name.size() - dot + 2 <= width)
    p.ext = name.substr(dot);
  p.base = name.substr(0, name.size() - p.ext.size());
  p.room = width - 1 - p.ext.size();
  return p;
}

size_t CommonStart(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  size_t i = 0;
  while (i < n && a[i] == b[i]) ++i;
  return i;
}

// The base's first characters, then from `at` on (where it differs from the
// names it was taken for) as much as fits, a "~" before and after it.
std::string AroundDifference(const NameParts& p, size_t at) {
  constexpr size_t kHead = 2;
  if (p.room < kHead + 2) return "";
  const size_t from = std::max(at, kHead);
  const size_t window = p.room - kHead - 1;
  if (from + window >= p.base.size())  // the difference lies in the end
    return p.base.substr(0, kHead) + "~" + p.base.substr(p.base.size() - (p.room - kHead)) + p.ext;
  return p.base.substr(0, kHead) + "~" + p.base.substr(from, window) + "~" + p.ext;
}

// The base's start and a number after the "~", for names that nothing else
// tells apart in the room there is.
std::string Numbered(const std::string& name, size_t width, int n) {
  const std::string number = std::to_string(n);
  NameParts p = PartsOf(name, width);
  if (p.room < number.size() + 1) p = NameParts{name, "", width - 1};
  if (p.room < number.size()) return number.substr(0, width);
  return p.base.substr(0, p.room - number.size()) + "~" + number + p.ext;
}

}  // namespace

std::vector<std::string> DistinctShortNames(const std::vector<std::string>& names, size_t width) {
  std::vector<std::string> shown;
  shown.reserve(names.size());
  for (const std::string& name : names) shown.push_back(ShownFileName(name, width));
  if (width < 2) return shown;
  std::vector<bool> cut(names.size());
  for (size_t i = 0; i < names.size(); ++i) cut[i] = shown[i] != names[i];

  auto shares_text = [&](size_t i) {
    for (size_t j = 0; j < shown.size(); ++j)
      if (j != i && shown[j] == shown[i]) return true;
    return false;
  };
  auto shortened = [&](size_t i) { return cut[i]; };

  // Names that read the same show where they differ.
  std::vector<std::string> around = shown;
  for (size_t i = 0; i < names.size(); ++i) {
    if (!shortened(i) || !shares_text(i)) continue;
    const NameParts p = PartsOf(names[i], width);
    size_t at = 0;
    for (size_t j = 0; j < names.size(); ++j)
      if (j != i && shown[j] == shown[i]) at = std::max(at, CommonStart(p.base, names[j]));
    const std::string text = AroundDifference(p, at);
    if (!text.empty()) around[i] = text;
  }
  shown = std::move(around);

  // What still reads the same is numbered.
  for (size_t i = 0; i < names.size(); ++i) {
    if (!shortened(i) || !shares_text(i)) continue;
    for (int n = 1;; ++n) {
      const std::string text = Numbered(names[i], width, n);
      if (std::find(shown.begin(), shown.end(), text) == shown.end()) {
        shown[i] = text;
        break;
      }
    }
  }
  return shown;
}

}  // namespace tabrook
