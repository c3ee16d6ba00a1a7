// The "msgbox" command's argument substitution: no conversion but the first
// "%s" takes the argument, "%%" is a percent sign, the result stays within
// 8191 characters.
#include "viewport/msgbox_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using hudkit::format_msgbox_text;

TEST(MsgboxText, Substitution) {
    struct Case {
        const char *text, *argument, *result;
    };
    const std::vector<Case> cases = {
        {"Found %s.", "x", "Found x."},
        {"%s and %s", "a", "a and %s"},       // a second %s has no argument to read
        {"100%% of %s", "it", "100% of it"},
        {"%d %x %n %p %s", "y", "%d %x %n %p y"}, // other conversions are text
        {"%%s %s", "z", "%s z"},                // an escaped percent is no conversion
        {"ends with %", "q", "ends with %"},
        {"no conversion", "w", "no conversion"},
        {"%s", "%s %n", "%s %n"},               // the argument is never scanned
    };
    for (const Case &c : cases)
        EXPECT_EQ(format_msgbox_text(c.text, c.argument), c.result) << c.text;
}

TEST(MsgboxText, ResultStaysWithinTheLimit) {
    const std::string long_argument(20000, 'a');
    EXPECT_EQ(format_msgbox_text("[%s]", long_argument.c_str()), "[" + long_argument.substr(0, 8190));
    const std::string long_text(9000, 'b');
    EXPECT_EQ(format_msgbox_text(long_text.c_str(), "").size(), hudkit::msgbox_text_limit);
}
