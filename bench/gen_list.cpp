// Writes a made-up mailing list for the benchmark: a header record, then
// records of a full name (titles, particles and suffixes), a company and an
// address that are quoted when they hold commas, a city, a state, a ZIP
// code and a telephone number in one of several layouts; CR-LF throughout.
// The same count always gives the same file.
//
//   tabrook_gen_list FILE RECORDS

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// splitmix64: small, fast and the same everywhere.
class Random {
 public:
  // The seed is the whole starting state, so equal seeds give equal sequences, and each draw made
  // or skipped shifts all that come after it.
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Gives 0 to n - 1; n must not be 0, as the remainder would be undefined.
  unsigned Below(unsigned n) { return unsigned(Next() % n); }
  // Percent(15) is true for draws 0 to 14. It uses up one draw whichever way it falls.
  bool Percent(unsigned p) { return Below(100) < p; }
  template <size_t N>
  std::string_view Pick(const std::string_view (&items)[N]) {
    // N comes from the table itself, so adding an entry needs no other change, but it alters the
    // generated file.
    return items[Below(N)];
  }

 private:
  uint64_t state_;
};

constexpr std::string_view kTitles[] = {"Mr.", "Mrs.", "Ms.", "Dr."};
constexpr std::string_view kFirst[] = {
    "James", "Mary",   "John",  "Patricia", "Robert", "Jennifer", "Michael", "Linda",
    "Ana",   "Pieter", "Jean",  "Luis",     "Sofia",  "Chen",     "Fatima",  "Olga",
    "Karl",  "Ines",   "Marco", "Aisha",    "Tom",    "Eva",      "Ravi",    "Grace"};
constexpr std::string_view kInitials[] = {"A.", "B.", "J.", "M.", "R.", "T."};
constexpr std::string_view kParticles[] = {"van", "van der", "de", "de la",
                                           "von", "di",      "du", "del"};
constexpr std::string_view kLast[] = {"Smith",  "Johnson", "Berg",  "Cruz",     "Garcia", "Miller",
                                      "Davis",  "Haas",    "Lopez", "Wilson",   "Moore",  "Taylor",
                                      "Brandt", "Nguyen",  "Rossi", "Kowalski", "Clark",  "Lewis",
                                      "Young",  "Walker",  "Hall",  "Allen",    "Wright", "Scott"};
constexpr std::string_view kSuffixes[] = {"Jr.", "Sr.", "II", "III", "PhD"};
constexpr std::string_view kCompanyWords[] = {"Acme",    "Summit",   "Blue Ridge", "Harbor",
                                              "Apex",    "Keystone", "Pioneer",    "Lakeside",
                                              "Granite", "Cedar"};
constexpr std::string_view kCompanyKinds[] = {"Tools", "Supply",    "Foods", "Builders",
                                              "Media", "Logistics", "Labs"};
// Three of the six forms hold a comma and so make Quoted put the company in quotes; the empty one
// leaves the two words as they are.
constexpr std::string_view kCompanyForms[] = {", Inc.", ", LLC", " & Sons", " Co.", ", Ltd.", ""};
constexpr std::string_view kStreets[] = {"Main St.", "Oak Ave.", "Elm St.",  "Park Rd.",
                                         "Lake Dr.", "Hill St.", "2nd Ave.", "Pine Ln."};
// Each unit starts with a comma, so an address that gets one is always quoted.
constexpr std::string_view kUnits[] = {", Apt 4", ", Suite 200", ", Fl. 3", ", Unit B"};
constexpr std::string_view kCities[] = {"Springfield", "Riverton", "Fairview", "Madison",
                                        "Georgetown",  "Salem",    "Dover",    "Austin"};
constexpr std::string_view kStates[] = {"IL", "NY", "CA", "TX", "OH", "WA", "MA", "FL"};

// Digits are added as characters, so leading zeros stay: a ZIP code can be 00420.
void Digits(std::string& out, Random& rnd, int count) {
  for (int i = 0; i < count; ++i) out += char('0' + rnd.Below(10));
}

void Name(std::string& out, Random& rnd) {
  if (rnd.Percent(15)) (out += rnd.Pick(kTitles)) += ' ';
  out += rnd.Pick(kFirst);
  if (rnd.Percent(20)) (out += ' ') += rnd.Pick(kInitials);
  if (rnd.Percent(20)) (out += ' ') += rnd.Pick(kParticles);
  (out += ' ') += rnd.Pick(kLast);
  if (rnd.Percent(12)) (out += ' ') += rnd.Pick(kSuffixes);
}

// A text with a comma goes in quotes, as a spreadsheet would write it.
void Quoted(std::string& out, const std::string& text) {
  // Quotes inside the text are not doubled; this holds as long as no table entry contains one.
  if (text.find(',') == std::string::npos) {
    out += text;
  } else {
    ((out += '"') += text) += '"';
  }
}

void Company(std::string& out, Random& rnd, std::string& scratch) {
  // Nothing is appended here, and main still writes the commas on both sides, so the field is
  // empty and the record keeps its seven fields.
  if (rnd.Percent(30)) return;  // many records have none
  // scratch only lends its storage from record to record, so it must be emptied first. In the
  // chain below, the right operand of += is evaluated first (C++17), so the kind is drawn before
  // the word; splitting the chain would change the file.
  scratch.clear();
  ((scratch += rnd.Pick(kCompanyWords)) += ' ') += rnd.Pick(kCompanyKinds);
  scratch += rnd.Pick(kCompanyForms);
  Quoted(out, scratch);
}

void Address(std::string& out, Random& rnd, std::string& scratch) {
  scratch.clear();
  // One to four digits: the length is drawn first, then the digits.
  Digits(scratch, rnd, 1 + int(rnd.Below(4)));
  (scratch += ' ') += rnd.Pick(kStreets);
  if (rnd.Percent(25)) scratch += rnd.Pick(kUnits);
  Quoted(out, scratch);
}

void Phone(std::string& out, Random& rnd) {
  std::string d;
  Digits(d, rnd, 10);
  // The views point into d, which must stay unchanged while they are used. For 2065550142 they are
  // 206, 555 and 0142, which case 0 writes as (206) 555-0142 and the default as 555-0142.
  const std::string_view a(d.data(), 3), p(d.data() + 3, 3), s(d.data() + 6, 4);
  std::string phone;
  switch (rnd.Below(6)) {
    case 0:
      ((((phone += '(') += a) += ") ") += p) += '-', phone += s;
      break;
    case 1:
      ((((phone += a) += '-') += p) += '-') += s;
      break;
    case 2:
      ((((phone += a) += '.') += p) += '.') += s;
      break;
    case 3:
      phone += d;
      break;
    case 4:
      (((((phone += "+1 ") += a) += ' ') += p) += ' ') += s;
      break;
    default:
      (((phone += p) += '-') += s);
      break;  // no area code
  }
  // Extensions run from 100 to 999.
  if (rnd.Percent(5)) (phone += " x") += std::to_string(100 + rnd.Below(900));
  out += phone;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FILE RECORDS\n", argv[0]);
    return 2;
  }
  // Text that is not a number reads as 0, and a count of 0 or less gives a file with just the
  // header.
  const long long records = std::atoll(argv[2]);
  std::FILE* f = std::fopen(argv[1], "wb");
  if (!f) {
    std::perror(argv[1]);
    return 1;
  }
  // One generator with a fixed seed serves all records in turn, so a longer list begins with the
  // same records as a shorter one.
  Random rnd(0x7AB500C);
  std::string block, scratch;
  block.reserve(1 << 20);
  block += "Name,Company,Address,City,State,Zip,Phone\r\n";
  for (long long i = 0; i < records; ++i) {
    Name(block, rnd);
    block += ',';
    Company(block, rnd, scratch);
    block += ',';
    Address(block, rnd, scratch);
    ((block += ',') += rnd.Pick(kCities)) += ',';
    (block += rnd.Pick(kStates)) += ',';
    Digits(block, rnd, 5);
    block += ',';
    Phone(block, rnd);
    block += "\r\n";
    // Checked after each record: the longest one the tables allow is well under 256 bytes, so the
    // block never outgrows its reserved 1 MiB.
    if (block.size() > (1 << 20) - 256) {
      if (std::fwrite(block.data(), 1, block.size(), f) != block.size()) break;
      block.clear();
    }
  }
  // Writes what is left since the last full block; an empty block counts as success, 0 of 0 bytes.
  const bool ok = std::fwrite(block.data(), 1, block.size(), f) == block.size();
  // fclose stands first so that the file is closed even after a failed write, and because buffered
  // bytes may fail only then.
  if (std::fclose(f) != 0 || !ok) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
