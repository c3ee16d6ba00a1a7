// api_vector_tests.cpp - the script class `vector`: constructors, components,
// arithmetic, methods, exact equality and the text form.
#include "api_test_host.h"

namespace {

using ApiVector = ApiTest;

// Evaluates script expressions on vectors inside the VM and compares their text form, which shows
// six significant digits per component. Separate tests cover writing components, equality and the
// operand combinations that must be refused. Because the text form rounds, equality is checked
// with the script's own operators.
TEST_F(ApiVector, ValuesAndTextForms) {
    struct Case {
        const char *expression;
        const char *text;
    } cases[] = {
        {"vector()", "(0,0,0)"},
        {"vector(3)", "(3,3,3)"},
        {"vector(1, 2.5, 0)", "(1,2.5,0)"},
        {"vector(vector(1, 2, 3))", "(1,2,3)"},
        {"vector(1e20, -0.000001, 123456789)", "(1e+20,-1e-06,1.23457e+08)"},
        {"vector(1, 2, 3) + 1", "(2,3,4)"},
        {"vector(1, 2, 3) + vector(10, 20, 30)", "(11,22,33)"},
        {"vector(1, 2, 3) - 1", "(0,1,2)"},
        {"vector(1, 2, 3) - vector(1, 1, 1)", "(0,1,2)"},
        {"vector(1, 2, 3) * 2", "(2,4,6)"},
        {"vector(1, 2, 3) / 2", "(0.5,1,1.5)"},
        {"vector(1, -1, 2) / 0", "(inf,-inf,inf)"},
        {"vector(0, 0, 0):normalize()", "(0,0,1)"},
        {"vector(3, 0, 4):normalize()", "(0.6,0,0.8)"},
        {"vector(1, 0, 0):cross(vector(0, 1, 0))", "(0,0,1)"},
        {"vector(3, 4, 0):length()", "5"},
        {"vector(3, 4, 12):length2d()", "5"},
        {"vector(3, 4, 12):length()", "13"},
        {"vector(1, 2, 3):dot(vector(4, 5, 6))", "32"},
        {"vector(1, 2, 3).y", "2"},
    };
    // Some rows pin special cases: normalizing a zero vector gives (0,0,1), and division by zero
    // gives infinities and no error. For (3,4,12), length2d ignores the 12 and gives 5, while
    // length gives the root of 169, 13.
    for (const Case &c : cases)
        EXPECT_EQ(eval(c.expression), c.text) << c.expression;
}

TEST_F(ApiVector, ComponentsAreWritableAndMethodsLeaveTheOperandAlone) {
    // The variables are global because each run() and eval() loads its own chunk. normalize and
    // cross run after the writes, so a method that changed its operand would spoil the (7,2,-1)
    // expected next.
    ASSERT_EQ(run("v = vector(1, 2, 3); v.x = 7; v.z = -1; n = v:normalize(); c = v:cross(vector(0, 0, 1))"), "");
    EXPECT_EQ(eval("v"), "(7,2,-1)");
    EXPECT_EQ(eval("v.x, v.y, v.z"), "7 | 2 | -1");
}

TEST_F(ApiVector, EqualityIsExact) {
    EXPECT_EQ(eval("vector(0.1, 0.2, 0.3) == vector(0.1, 0.2, 0.3)"), "true");
    // The literal rounds to the next float above 3, about 3.00000024. Both vectors print as
    // (1,2,3), so comparing texts would miss the difference.
    EXPECT_EQ(eval("vector(1, 2, 3) == vector(1, 2, 3.0000002)"), "false") << "one float step apart";
    EXPECT_EQ(eval("vector(1, 2, 3) ~= vector(1, 2, 4)"), "true");
}

TEST_F(ApiVector, OnlyTheListedOperandOrdersExist) {
    // The `return` is needed because run() loads a chunk, and a bare expression is not a Lua
    // statement.
    const char *refused[] = {
        "return 2 + vector(1, 2, 3)", "return vector(1, 2, 3) * vector(1, 2, 3)", "return 2 / vector(1, 2, 3)",
        "return vector('1')",         "return vector(1, 2)",                      "return vector(nil)",
    };
    for (const char *code : refused)
        EXPECT_NE(run(code).find("no form of vector"), std::string::npos) << code;
}

} // namespace
