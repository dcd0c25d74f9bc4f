#include "screen/file_names.h"

#include <algorithm>
#include <string_view>

#include "platform/utf8_text.h"
#include "screen/text_form.h"

namespace tabrook {

size_t ExtensionDot(const std::string& path) {
  const size_t slash = path.rfind('/');
  const size_t base = slash == std::string::npos ? 0 : slash + 1;
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos || dot <= base) return std::string::npos;
  return dot;
}

namespace {

// How a name is measured when it is cut: bytes, or the characters of a
// UTF-8 name counted as bytes or as screen cells.
class NameMeasure {
 public:
  NameMeasure(const std::string& name, bool cells)
      : utf8_(TextFormOf(name) == TextForm::kUtf8), cells_(cells && utf8_) {}
  size_t Size(std::string_view s) const { return cells_ ? Utf8Cells(s) : s.size(); }
  // The longest start, and the longest end, of at most n.
  std::string_view Head(std::string_view s, size_t n) const {
    if (!utf8_) return s.substr(0, n);
    return s.substr(0, cells_ ? Utf8HeadOfCells(s, n) : Utf8CutLength(s, n));
  }
  std::string_view Tail(std::string_view s, size_t n) const {
    if (!utf8_) return s.substr(s.size() - std::min(n, s.size()));
    if (cells_) return s.substr(Utf8TailOfCells(s, n));
    const std::string_view end = s.substr(s.size() - std::min(n, s.size()));
    return end.substr(Utf8StartOffset(end));
  }

 private:
  bool utf8_, cells_;
};

std::string ShortenName(const std::string& name, size_t width, const NameMeasure& m) {
  if (m.Size(name) <= width || width < 2) return std::string(m.Head(name, width));
  const size_t dot = ExtensionDot(name);
  std::string ext = dot == std::string::npos ? std::string() : name.substr(dot);
  if (m.Size(ext) + 2 > width) ext.clear();
  // Names of one family of files mostly differ at their end (a month, a
  // number, a version): the base keeps its start and its end.
  const std::string_view base = std::string_view(name).substr(0, name.size() - ext.size());
  const size_t room = width - 1 - m.Size(ext);
  const size_t tail = room / 2;
  return std::string(m.Head(base, room - tail)) + "~" + std::string(m.Tail(base, tail)) + ext;
}

}  // namespace

std::string ShortFileName(const std::string& name, size_t width) {
  return ShortenName(name, width, NameMeasure(name, false));
}

std::string ShownFileName(const std::string& name, size_t width) {
  return ShortenName(name, width, NameMeasure(name, true));
}

}  // namespace tabrook
