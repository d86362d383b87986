// Command lines split and quoted by the Windows rules, and the text
// conversion at the border of the process layer.

#include "common/command_line.h"

#include <gtest/gtest.h>

#include "common/text_encoding.h"

namespace {

struct SplitCase {
  const char* commandLine;
  std::vector<std::string> arguments;
};

TEST(CommandLine, Split) {
  const SplitCase cases[] = {
      {" a\tb   c ", {"a", "b", "c"}},
      {"a \"b c\" d", {"a", "b c", "d"}},
      {"a\"b c\"d", {"ab cd"}},
      {"a \"\" b", {"a", "", "b"}},
      {"\"a \"\"b\"\" c\"", {"a \"b\" c"}},
      {"a \"b c", {"a", "b c"}},
      {"a\\\\\\\\\"b c\"", {"a\\\\b c"}},
      {"a\\\\\\\"b c", {"a\\\"b", "c"}},
      {"C:\\dir\\ x\\\\y\\", {"C:\\dir\\", "x\\\\y\\"}},
      {"'a b'", {"'a", "b'"}},
      {"  ", {}},
      {"\xce\xa9 \"Stra\xc3\x9f"
       "e \xe4\xb8\xad\"",
       {"\xce\xa9",
        "Stra\xc3\x9f"
        "e \xe4\xb8\xad"}},
  };
  for (const SplitCase& c : cases)
    EXPECT_EQ(SplitCommandLine(c.commandLine), c.arguments) << c.commandLine;
}

TEST(CommandLine, QuotedArgumentComesBackWhole) {
  const std::string arguments[] = {
      "/r/a.wav",
      "",
      "/r/my recording.wav",
      "a\tb",
      "say \"hi\"",
      "a\\\"b",
      "C:\\my dir\\\\",
      "\"",
      "it's",
      "C:\\Stra\xc3\x9f"
      "e \xce\xa9\\",
  };
  for (const std::string& argument : arguments) {
    EXPECT_EQ(SplitCommandLine("prog " + QuoteArgument(argument) + " next"),
              (std::vector<std::string>{"prog", argument, "next"}))
        << argument;
  }
}

TEST(CommandLine, PlainArgumentsStayAsTheyAre) {
  EXPECT_EQ(QuoteArgument("C:\\r\\a.wav"), "C:\\r\\a.wav");
  EXPECT_EQ(QuoteArgument("a b"), "\"a b\"");
}

// Names that are no UTF-8 (a Latin-1 name from an old archive) come back
// byte for byte.
TEST(TextEncoding, RoundTripsEveryPlaneAndEveryNameAndReplacesWhatCannotBeCarried) {
  const std::u16string text = u"a\u00DF\u4E2D\U0001D11E";
  EXPECT_EQ(Utf8(text), "a\xc3\x9f\xe4\xb8\xad\xf0\x9d\x84\x9e");
  EXPECT_EQ(Utf16(Utf8(text)), text);
  EXPECT_EQ(Utf8(u"x\xD800y"), "x\xef\xbf\xbdy");
  EXPECT_EQ(Utf16("x\xff\xc0\x80y"), (std::u16string{u'x', 0xDCFF, 0xDCC0, 0xDC80, u'y'}));
  for (const std::string name : {"/tmp/caf\xe9.wav", "x\xff\xc0\x80y", "\xed\xa0\x80"}) {
    EXPECT_EQ(Utf8(Utf16(name)), name);
  }
}

}  // namespace
