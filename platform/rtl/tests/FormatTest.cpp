/*
 * Checks Format against two tables, one of expected texts and one of expected error messages, with
 * each row run as its own test. Two single tests cover what doesn't fit the tables: pointer
 * output, whose width depends on the platform, and argument text that contains percent signs. To
 * cover another case, add a row; the test bodies stay as they are.
 */
#include <gtest/gtest.h>

#include "platform/rtl/SysUtils.h"

using namespace rtl;

namespace {

struct FormatCase {
  const char* Fmt;
  // The C++ type of each literal decides the kind of argument: 1 is an integer and 1.0 a float,
  // and Format treats them differently.
  std::vector<TVarRec> Args;
  const char* Expected;
};

class FormatCases : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatCases, Produces) {
  const FormatCase& c = GetParam();
  // The format text is added to the failure output because rows are otherwise identified only by
  // their index.
  EXPECT_EQ(Format(c.Fmt, c.Args), c.Expected) << c.Fmt;
}

// In "%1:s %0:s %s" the last spec follows index 0, so it takes argument 1 and prints "b" again.
// Each star uses up an argument before the value: {8, 1, 2.25} means width 8, one decimal, then
// 2.25. Ties round away from zero (0.125 gives 0.13), yet 1.005 gives 1.00 because the nearest
// double lies just below it. Hex output of -1 has eight digits for an int and sixteen for an
// int64_t.
INSTANTIATE_TEST_SUITE_P(
    Table, FormatCases,
    ::testing::Values(
        FormatCase{"%s: %d", {"count", 3}, "count: 3"},
        FormatCase{"100%%", {}, "100%"},
        // index forms: a bare spec takes the argument after the last index
        FormatCase{"%1:s %0:s %s", {"a", "b", "c"}, "b a b"},
        FormatCase{"%0:s-%0:s", {"x"}, "x-x"},
        FormatCase{"%2:s%s", {"a", "b", "c", "d"}, "cd"},
        // widths pad and never truncate; '-' left-justifies
        FormatCase{"[%5s]", {"ab"}, "[   ab]"},
        FormatCase{"[%-5s]", {"ab"}, "[ab   ]"},
        FormatCase{"[%2s]", {"abcdef"}, "[abcdef]"},
        FormatCase{"[%-4d]", {7}, "[7   ]"},
        FormatCase{"[%*d]", {4, 7}, "[   7]"},
        FormatCase{"[%-*.*f]", {8, 1, 2.25}, "[2.3     ]"},
        // widths count characters, not UTF-8 bytes
        FormatCase{"[%4s]", {"\xC3\xA9t\xC3\xA9"}, "[ \xC3\xA9t\xC3\xA9]"},
        // precision: digits for integers, a cut for strings
        FormatCase{"%.3d", {5}, "005"},
        FormatCase{"%.3d", {-5}, "-005"},
        FormatCase{"%.2s", {"abc"}, "ab"},
        FormatCase{"%.2f", {1.005}, "1.00"},
        FormatCase{"%.2f", {0.125}, "0.13"},
        FormatCase{"%f", {-1.5}, "-1.50"},
        FormatCase{"%.0f", {2.5}, "3"},
        FormatCase{"%e", {1234.5}, "1.23450000000000E+003"},
        FormatCase{"%.3e", {-0.00012345}, "-1.23E-004"},
        FormatCase{"%g", {0.5}, "0.5"},
        FormatCase{"%g", {1e20}, "1E20"},
        FormatCase{"%g", {0.00001}, "1E-5"},
        FormatCase{"%g", {100.0}, "100"},
        FormatCase{"%n", {1234567.891}, "1,234,567.89"},
        FormatCase{"%n", {-999.999}, "-1,000.00"},
        FormatCase{"%u", {-1}, "4294967295"},
        FormatCase{"%x", {255}, "FF"},
        FormatCase{"%X", {-1}, "FFFFFFFF"},
        FormatCase{"%.4x", {0xAB}, "00AB"},
        FormatCase{"%x", {static_cast<int64_t>(-1)}, "FFFFFFFFFFFFFFFF"},
        FormatCase{"%d", {static_cast<int64_t>(-9000000000)}, "-9000000000"},
        FormatCase{"%d", {static_cast<uint64_t>(18446744073709551615ull)}, "18446744073709551615"},
        FormatCase{"%S", {'c'}, "c"},
        FormatCase{"%s and %s", {std::string("one"), std::string_view("two")}, "one and two"},
        FormatCase{"%s", {std::u16string(u"\u00e9")}, "\xC3\xA9"},
        FormatCase{"%d extra args ignored", {1, 2, 3}, "1 extra args ignored"}));

TEST(Format, PointerIsFixedWidthUpperHex) {
  // Two digits per byte, less the three of "ABC": with 8-byte pointers that is 13 zeros in front.
  EXPECT_EQ(Format("%p", {reinterpret_cast<const void*>(0xABC)}),
            std::string(sizeof(void*) * 2 - 3, '0') + "ABC");
}

struct FormatError {
  const char* Fmt;
  std::vector<TVarRec> Args;
  const char* Message;
};

class FormatErrors : public ::testing::TestWithParam<FormatError> {};

// Compares the full message, which quotes the whole format string and not just the failing spec.
// An exception of another type isn't caught here and fails the test.
TEST_P(FormatErrors, RaiseConvertError) {
  const FormatError& c = GetParam();
  try {
    Format(c.Fmt, c.Args);
    FAIL() << "no exception for " << c.Fmt;
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message, c.Message);
  }
}

// Kinds aren't converted: "%f" rejects the integer 1 and "%d" rejects true. An index or spec
// beyond the last argument gets the "No argument" message; the others are malformed or mismatched,
// such as a '-' after the width, a lone '%' at the end, or a star given text.
INSTANTIATE_TEST_SUITE_P(
    Table, FormatErrors,
    ::testing::Values(FormatError{"%d", {"text"}, "Format '%d' invalid or incompatible with argument"},
                      FormatError{"%s", {42}, "Format '%s' invalid or incompatible with argument"},
                      FormatError{"%f", {1}, "Format '%f' invalid or incompatible with argument"},
                      FormatError{"%d", {true}, "Format '%d' invalid or incompatible with argument"},
                      FormatError{"%s %s", {"a"}, "No argument for format '%s %s'"},
                      FormatError{"%3:s", {"a"}, "No argument for format '%3:s'"},
                      FormatError{"%y", {1}, "Format '%y' invalid or incompatible with argument"},
                      FormatError{"50%", {}, "Format '50%' invalid or incompatible with argument"},
                      FormatError{"%5-d", {1}, "Format '%5-d' invalid or incompatible with argument"},
                      FormatError{"%*d", {"w", 1}, "Format '%*d' invalid or incompatible with argument"}));

// Inserted text must not be scanned again; otherwise its "%d" would ask for arguments that don't
// exist and "%%" would shrink to one sign.
TEST(Format, ArgumentTextIsNeverReadAsFormat) {
  EXPECT_EQ(Format("%s", {"%d %s %%"}), "%d %s %%");
}

}  // namespace
