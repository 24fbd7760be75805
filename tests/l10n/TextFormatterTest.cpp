/*
 * Runs patterns and argument lists through TextFormatter::Format and compares the results. It
 * covers positions, names, number formats, escaped braces and placeholders that cannot be filled.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/l10n/TextFormatter.h"

namespace mm {
namespace {

using l10n::TextArg;
using l10n::TextArgs;
using l10n::TextFormatter;

TEST(TextFormatter, FillsPositionalAndNamedPlaceholdersWithTheirFormats) {
    struct Case {
        const char* pattern;
        TextArgs args;
        std::string expected;
    };
    // A named argument can also be reached by its position, as in "{0} is {f_Price}". D3 pads the
    // digits without counting the sign, so -7 gives "-007". A value that rounds to zero loses its
    // minus: -0.01 with F1 gives "0.0". A placeholder without a matching argument stays as
    // written.
    const Case cases[] = {
        {"Energy +{0}", {5}, "Energy +5"},
        {"{0}{1}", {"数量：", 12}, "数量：12"},
        {"{1} before {0}", {"a", "b"}, "b before a"},
        {"{0} and {0}", {7}, "7 and 7"},
        {"Total {0:F2}", {3.2f}, "Total 3.20"},
        {"{0:F0}", {2.4}, "2"},
        {"{0:F1}", {-0.01}, "0.0"},
        {"{0:D2}:{1:D2}", {9, 5}, "09:05"},
        {"{0:D3}", {-7}, "-007"},
        {"{0:N0}", {1234567}, "1,234,567"},
        {"{0:N2}", {-1234.5}, "-1,234.50"},
        {"{0}", {0.1f}, "0.1"},
        {"{0}", {300.0f}, "300"},
        {"{0}/{1}", {std::size_t{2}, 5u}, "2/5"},
        {"{0:F2}", {"text ignores formats"}, "text ignores formats"},
        {"Profit: {f_Profit:F2}",
         {TextArg::Named("f_Price", 9.0f), TextArg::Named("f_Profit", 4.5f)},
         "Profit: 4.50"},
        {"{0} is {f_Price}", {TextArg::Named("f_Price", 2)}, "2 is 2"},
        {"{{0}} is literal", {1}, "{0} is literal"},
        {"missing {1} stays", {1}, "missing {1} stays"},
        {"unknown {name} stays", {1}, "unknown {name} stays"},
        {"empty {} stays", {1}, "empty {} stays"},
        {"open { brace", {1}, "open { brace"},
        {"no placeholders", {}, "no placeholders"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextFormatter::Format(c.pattern, c.args), c.expected) << c.pattern;
    }
}

}  // namespace
}  // namespace mm
