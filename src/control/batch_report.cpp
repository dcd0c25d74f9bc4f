/*
 * Builds the JSON text that describes a finished run, and the outcome word for its status.
 * BatchReportJson joins the members by hand in a fixed order, passing texts through JsonString and
 * lists through JsonArray, so escaping is done in one place.
 */
#include "control/batch_report.h"

namespace tabrook {

namespace {

// `each` must return finished JSON, already quoted where needed, because its text goes in
// unchanged.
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

}  // namespace

std::string OutcomeOf(int status, bool dry_run) {
  if (status == 0) return dry_run ? "dry run" : "done";
  if (status == 1) return "failed";
  if (status == 2) return "unusable";
  return "interrupted";
}

std::string JsonString(std::string_view text) {
  static const char kHex[] = "0123456789abcdef";
  std::string json = "\"";
  for (const char c : text) {
    // Taken as unsigned because a byte above 127 in a signed char is negative: it would pass for a
    // control character and index kHex below its start.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      json += '\\';
      json += c;
    } else if (byte < 0x20) {
      json += "\\u00";
      json += kHex[byte >> 4];
      json += kHex[byte & 15];
    } else {
      json += c;
    }
  }
  return json + "\"";
}

std::string BatchReportJson(const BatchReport& r) {
  std::string json =
      "{\"list\":" + JsonString(r.list) + ",\"operation\":" + JsonString(r.operation) +
      ",\"outcome\":" + JsonString(r.outcome) + ",\"status\":" + std::to_string(r.status) +
      ",\"message\":" + JsonString(r.message) + ",\"counters\":{";
  for (size_t i = 0; i < r.counters.size(); ++i) {
    // A counter without a name is numbered from 1, so the third becomes "Counter 3".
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
          ",\"widths\":" + JsonArray(r.widths, [](int w) { return std::to_string(w); }) + "}";
  return json;
}

}  // namespace tabrook
