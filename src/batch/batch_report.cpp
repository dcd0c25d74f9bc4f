/*
 * Builds the JSON summary of one list's run by appending text piece by piece, with no JSON library
 * behind it. BatchReportJson fixes the order of the keys and sends every text value through
 * JsonString, which keeps quotes, control bytes and broken UTF-8 from spoiling the line. Numbers
 * go in as std::to_string gives them.
 */
#include "batch/batch_report.h"

#include "platform/utf8_text.h"

namespace tabrook {

namespace {

constexpr char kHex[] = "0123456789abcdef";

// `each` must return finished JSON, since nothing is escaped here; an empty vector gives "[]".
template <typename T, typename Each>
std::string JsonArray(const std::vector<T>& items, Each each) {
  std::string text = "[";
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) text += ',';
    text += each(items[i]);
  }
  text += ']';
  return text;
}

// A JSON string, or null for an empty text.
std::string JsonStringOrNull(const std::string& text) {
  return text.empty() ? "null" : JsonString(text);
}

}  // namespace

// dry_run matters for status 0 alone. Whatever is not 0, 1 or 2 counts as an interrupt, such as
// 130, which is 128 + SIGINT.
std::string OutcomeOf(int status, bool dry_run) {
  if (status == 0) return dry_run ? "dry run" : "done";
  if (status == 1) return "failed";
  if (status == 2) return "unusable";
  return "interrupted";
}

std::string JsonString(std::string_view text) {
  std::string json = "\"";
  while (!text.empty()) {
    const Utf8Char ch = DecodeUtf8(text);
    // Unsigned, because a plain char may be negative and would then pass the test for control
    // bytes. The lead byte of a longer character is above 0x7F, so it reaches the last branch and
    // the character is copied whole.
    const auto byte = static_cast<unsigned char>(text.front());
    if (!ch.valid) {
      json += "\xEF\xBF\xBD";  // U+FFFD REPLACEMENT CHARACTER
    } else if (byte == '"' || byte == '\\') {
      json += '\\';
      json += char(byte);
    } else if (byte < 0x20) {
      json += "\\u00";
      json += kHex[byte >> 4];
      json += kHex[byte & 15];
    } else {
      json.append(text.substr(0, size_t(ch.bytes)));
    }
    text.remove_prefix(size_t(ch.bytes));
  }
  return json + "\"";
}

std::string HexBytes(std::string_view bytes) {
  std::string hex;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    hex += kHex[byte >> 4];
    hex += kHex[byte & 15];
  }
  return hex;
}

std::string BatchReportJson(const BatchReport& r) {
  // Replacement by U+FFFD cannot be undone, so the raw bytes are added for a name that suffers it.
  std::string json = "{\"list\":" + JsonString(r.list) +
                     (ValidUtf8(r.list) ? "" : ",\"list_hex\":\"" + HexBytes(r.list) + '"') +
                     ",\"operation\":" + JsonString(r.operation) +
                     ",\"outcome\":" + JsonString(r.outcome) +
                     ",\"status\":" + std::to_string(r.status) +
                     ",\"message\":" + JsonString(r.message) + ",\"counters\":{";
  for (size_t i = 0; i < r.counters.size(); ++i) {
    // A counter without a name is numbered from 1: the third becomes "Counter 3".
    const std::string name = i < r.names.size() ? r.names[i] : "Counter " + std::to_string(i + 1);
    if (i) json += ',';
    json += JsonString(name);
    json += ':';
    json += std::to_string(r.counters[i]);
  }
  const auto strings = [](const std::string& s) { return JsonString(s); };
  json += "},\"bytes_read\":" + std::to_string(r.bytes_read) +
          ",\"bytes_written\":" + std::to_string(r.bytes_written) +
          ",\"notes\":" + JsonArray(r.notes, strings) +
          ",\"notices\":" + JsonArray(r.notices, strings) +
          ",\"widths\":" + JsonArray(r.widths, [](int w) { return std::to_string(w); }) +
          ",\"line_ends\":" + JsonStringOrNull(r.line_ends) +
          ",\"line_ends_written\":" + JsonStringOrNull(r.line_ends_written) +
          ",\"text_form\":" + JsonStringOrNull(r.text_form) + "}";
  return json;
}

}  // namespace tabrook
