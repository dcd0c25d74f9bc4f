/*
 * Checks the phone filter's string functions without a screen: cutting a format into pieces,
 * cutting a field's digits into number parts, and joining the two in a hard or a soft style.
 * Formats are written with visible tags that Markers turns into marker bytes, and Valid hands the
 * formatting tests a PhoneFormat that has been through validation. The formatting tables build on
 * the validation and extraction tables, so when several fail, those two are the place to start.
 */
#include "filters/phone_number.h"

#include <gtest/gtest.h>

#include <string>

#include "filters/phone_format.h"

namespace tabrook {
namespace {

// Formats are written with [A], [P], [S], [X] for the marker bytes.
std::string Markers(std::string text) {
  const std::pair<const char*, char> kMarkers[] = {{"[A]", kAreaMarker},
                                                   {"[P]", kPrefixMarker},
                                                   {"[S]", kSuffixMarker},
                                                   {"[X]", kExtensionMarker}};
  // The search begins again at the front after each replacement, so a tag that occurs twice is
  // turned both times. It ends because each replacement puts one byte in place of three.
  for (const auto& [name, byte] : kMarkers)
    for (size_t at; (at = text.find(name)) != std::string::npos;) text.replace(at, 3, 1, byte);
  return text;
}

// A format that fails validation is reported with its source text but still returned, because
// EXPECT_TRUE does not end the test.
PhoneFormat Valid(const std::string& text) {
  PhoneFormat format;
  EXPECT_TRUE(ValidatePhoneFormat(Markers(text), format)) << text;
  return format;
}

const char* const kUsual = "([A]) [P]-[S] x[X]";

// With P present, the area piece is the text before P when there is an A, the separator is what
// stands between P and S, and the extension is all that follows S when there is an X. A format
// with A or X alone is one single piece.
TEST(ValidatePhoneFormat, CutsThePiecesOfEachKind) {
  struct Case {
    const char* text;
    const char* kind;
    const char* area;
    const char* separator;
    const char* extension;
  };
  const Case cases[] = {
      {kUsual, "APSX", "([A]) ", "-", " x[X]"},
      {"([A]) [P]-[S]", "APS", "([A]) ", "-", ""},
      {"([A]) [P]-[S] ext", "APS", "([A]) ", "-", ""},  // text after S in no piece
      {"Tel: [P]-[S]", "PS", "", "-", ""},              // text before P in no piece
      {"[P][S]", "PS", "", "", ""},
      {"[P]/[S] #[X]", "PSX", "", "/", " #[X]"},
      {"Area [A]!", "A", "Area [A]!", "", ""},
      {"ext. [X]", "X", "", "", "ext. [X]"},
  };
  for (const Case& c : cases) {
    const PhoneFormat f = Valid(c.text);
    EXPECT_EQ(f.text, Markers(c.text));
    EXPECT_EQ(f.kind, c.kind) << c.text;
    EXPECT_EQ(f.area, Markers(c.area)) << c.text;
    EXPECT_EQ(f.separator, c.separator) << c.text;
    EXPECT_EQ(f.extension, Markers(c.extension)) << c.text;
  }
}

TEST(ValidatePhoneFormat, RefusesMarkersOutOfOrderOrIncomplete) {
  for (const char* text :
       {"[S]-[P]", "([A]) [P]", "([A]) x[X]", "[P] x[X]", "[S] x[X]", "no markers", "",
        "*DISABLED*", "[X][A]", "[A][P][S][X][X]", "[P]-[S][A]", "a\x82[P][S]"}) {
    PhoneFormat format;
    // A value is left in the result on purpose, to show that a refusal empties the pieces instead
    // of keeping old ones.
    format.area = "left over";
    EXPECT_FALSE(ValidatePhoneFormat(Markers(text), format)) << text;
    EXPECT_EQ(format.kind, "");
    EXPECT_EQ(format.area, "");
    EXPECT_EQ(format.separator, "");
    EXPECT_EQ(format.extension, "");
  }
}

// After one leading 1 is dropped, ten digits or more start with the area. Below ten, the second
// digit decides: 41 is an area because of its 1, while 541555010 has a 4 there and becomes 541,
// 5550 and 10.
TEST(ExtractPhoneParts, DropsOneLeadingOneAndFindsTheAreaByLengthOrItsMiddleDigit) {
  struct Case {
    const char* field;
    const char* area;
    const char* prefix;
    const char* suffix;
    const char* extension;
  };
  const Case cases[] = {
      {"206-555-1212", "206", "555", "1212", ""},
      {"1 (800) 555 1212 ext 45", "800", "555", "1212", "45"},
      {"555-1212", "", "555", "1212", ""},
      // Ten digits or more begin with the area code, whatever its middle digit.
      {"(541) 555-0105", "541", "555", "0105", ""},
      {"1 541 555 0105", "541", "555", "0105", ""},
      {"1-1-212-555-1212", "121", "255", "5121", "2"},  // the second 1 stays
      {"541-555-010", "", "541", "5550", "10"},         // nine: the middle digit decides
      {"11", "", "1", "", ""},
      {"41", "41", "", "", ""},
      {"\"4\xA0"
       "1x5\"",
       "415", "", "", ""},  // every non-digit goes
      {"", "", "", "", ""},
      {"2345678901234", "234", "567", "8901", "234"},
  };
  for (const Case& c : cases) {
    std::string digits;
    const PhoneParts p = ExtractPhoneParts(c.field, digits);
    EXPECT_EQ(p.area, c.area) << c.field;
    EXPECT_EQ(p.prefix, c.prefix) << c.field;
    EXPECT_EQ(p.suffix, c.suffix) << c.field;
    EXPECT_EQ(p.extension, c.extension) << c.field;
  }
}

// The hard style pads area and prefix to three places and the suffix to four, and keeps every
// piece. The soft style drops the pieces of empty parts. For 415 12 the prefix 12 keeps the
// separator and four blanks for the suffix, but the extension piece goes.
TEST(FormatPhone, BothStylesOverTheExamples) {
  struct Case {
    const char* format;
    const char* field;
    const char* hard;
    const char* soft;
  };
  const Case cases[] = {
      {kUsual, "206-555-1212", "(206) 555-1212 x", "(206) 555-1212"},
      {kUsual, "1 (800) 555 1212 ext 45", "(800) 555-1212 x45", "(800) 555-1212 x45"},
      {kUsual, "555-1212", "(   ) 555-1212 x", "555-1212"},
      {kUsual, "", "(   )    -     x", ""},
      {kUsual, "415 12", "(415) 12 -     x", "(415) 12 -    "},
      {kUsual, "41", "(41 )    -     x", "(41 ) "},
      {kUsual, "(541) 555-0105", "(541) 555-0105 x", "(541) 555-0105"},
      {kUsual, "1-1-212-555-1212", "(121) 255-5121 x2", "(121) 255-5121 x2"},
      {kUsual, "555-1212 x9", "(   ) 555-1212 x9", "555-1212 x9"},
      {"[P][S]", "555-1212", "5551212", "5551212"},
      {"Tel: [P]-[S]", "555-1212", "555-1212", "555-1212"},
      {"([A]) [P]-[S] ext", "206-555-1212", "(206) 555-1212", "(206) 555-1212"},
      {"[X]", "234-5678-90", "90", "90"},
      {"[X]", "555-1212", "", ""},
      {"x[X]!", "555-1212", "x!", ""},
      {"Area [A]", "(206) 555-1212", "Area 206", "Area 206"},
      {"Area [A]", "555-1212", "Area    ", ""},
      {"[P]/[S] #[X]", "800-555-1212-3", "555/1212 #3", "555/1212 #3"},  // area unused
      {"[P]/[S] #[X]", "", "   /     #", ""},
  };
  for (const Case& c : cases) {
    const PhoneFormat f = Valid(c.format);
    EXPECT_EQ(FormatPhoneHard(c.field, f), c.hard) << c.format << " on " << c.field;
    EXPECT_EQ(FormatPhoneSoft(c.field, f), c.soft) << c.format << " on " << c.field;
  }
}

// In 555-1212 9 the 9 is an extension. Without an X in the format it would be lost, so the call
// returns false and gives the field back unchanged.
TEST(FormatPhone, ANumberWithDigitsTheFormatHasNoPlaceForIsLeftAsItWas) {
  struct Case {
    const char* format;
    const char* field;
    bool formatted;
    const char* out;
  };
  const Case cases[] = {
      {"([A]) [P]-[S]", "(541) 555-0105 x12", false, "(541) 555-0105 x12"},
      {"([A]) [P]-[S]", "555-1212 9", false, "555-1212 9"},
      {"([A]) [P]-[S]", "(541) 555-0105", true, "(541) 555-0105"},
      {"[P]-[S]", "555-1212", true, "555-1212"},
      {"Area [A]", "555-1212 x9", false, "555-1212 x9"},
      {"[P]-[S] #[X]", "555-1212 9", true, "555-1212 #9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.format) + " on " + c.field);
    const PhoneFormat f = Valid(c.format);
    // Both styles must agree here, because each formatted case has digits for every place of its
    // format.
    for (int style : {1, 2}) {
      std::string out;
      EXPECT_EQ(FormatPhone(style, c.field, f, out), c.formatted);
      EXPECT_EQ(out, c.out);
    }
  }
}

// A long result, a shorter one and one from an empty field go through the same string, so an area
// or extension kept from an earlier call would show.
TEST(FormatPhone, ReusedBuffersGiveTheSameResults) {
  const PhoneFormat f = Valid(kUsual);
  std::string out;
  FormatPhone(1, "1 (800) 555 1212 ext 45", f, out);
  EXPECT_EQ(out, "(800) 555-1212 x45");
  FormatPhone(2, "555-1212", f, out);
  EXPECT_EQ(out, "555-1212");
  FormatPhone(1, "", f, out);
  EXPECT_EQ(out, "(   )    -     x");
}

}  // namespace
}  // namespace tabrook
