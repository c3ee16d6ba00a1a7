// api_functions_tests.cpp - the global script functions: what each gives and
// which host call it makes, their null-entity fallbacks, the message-box
// command lines (hostile texts included) and mismatch errors.
#include "api_test_host.h"

#include <string>

namespace {

class ApiFunctions : public ApiTest {
protected:
    // One call of a function: its results as text and the host calls it made.
    struct Case {
        const char *expression;
        const char *results;
        const char *calls;
    };

    // Compares the results and then the exact host calls, so an additional or repeated call fails
    // too. The log is emptied first to keep calls from earlier cases out.
    void check(const Case &c) {
        take_calls();
        EXPECT_EQ(eval(c.expression), c.results) << c.expression;
        EXPECT_EQ(take_calls(), c.calls) << c.expression;
    }
};

// Arguments are cut to whole numbers before the bit work: SetBits(2.9, 0) gives 2. In binary, 101
// with 010 set is 111, or 7, and clearing the lowest bit of -1 gives -2.
TEST_F(ApiFunctions, Bits) {
    const Case cases[] = {
        {"SetBits(5, 2)", "7", ""},         {"ClearBits(7, 2)", "5", ""},  {"CheckBits(5, 4)", "true", ""},
        {"CheckBits(5, 2)", "false", ""},   {"SetBits(2.9, 0)", "2", ""},  {"ClearBits(-1, 1)", "-2", ""},
    };
    for (const Case &c : cases)
        check(c);
}

// The searches accept nil and a null entity alike as the starting point and pass null on. Leaving
// out the last argument of FireTargets sends 0, and functions with several outputs return them as
// separate results.
TEST_F(ApiFunctions, HostCallsWithAnEntity) {
    const Case cases[] = {
        {"FindEntityByString(entity(2), 'model', 'box')", "(entity[4]: classname=\"\", targetname=\"\")",
         "find_entity_by_string(#2,model,box)"},
        {"FindEntityByTargetname(nil, 'door')", "(entity[4]: classname=\"\", targetname=\"\")",
         "find_entity_by_string(null,targetname,door)"},
        {"FindEntityByClassname(entity(), 'light')", "(entity[4]: classname=\"\", targetname=\"\")",
         "find_entity_by_string(null,classname,light)"},
        {"FindEntityInSphere(entity(1), vector(1, 2, 3), 64)", "(entity[4]: classname=\"\", targetname=\"\")",
         "find_entity_in_sphere(#1,1,2,3,64)"},
        {"FireTargets('gate', entity(2), 1, 0.5)", "9", "fire_targets(gate,#2,1,0.5)"},
        {"FireTargets('gate', entity(2), 3)", "9", "fire_targets(gate,#2,3,0)"},
        {"EntIsOnFloor(entity(2))", "true", "entity_on_floor(#2)"},
        {"DropToFloor(entity(2))", "true", "drop_to_floor(#2)"},
        {"SetOrigin(entity(2), vector(4, 5, 6))", "", "set_origin(#2,4,5,6)"},
        {"TraceTexture(entity(2), vector(), vector(1, 0, 0))", "crate01", "trace_texture(#2,0,0,0,1,0,0)"},
        {"PointContents(vector(7, 8, 9))", "-3", "point_contents(7,8,9)"},
        {"SetClientMaxspeed(entity(1), 320)", "", "set_client_maxspeed(#1,320)"},
        {"IsInWorld(entity(2))", "true", "entity_in_world(#2)"},
        {"EnterWorld(entity(2))", "", "entity_enter_world(#2)"},
        {"LeaveWorld(entity(2))", "", "entity_leave_world(#2)"},
        {"GetAttachment(entity(2), 1)", "(10,11,12) | (20,21,22)", "get_attachment(#2,1)"},
        {"AngleVectors(vector(0, 90, 0))", "(1,2,3) | (4,5,6) | (7,8,9)", "angle_vectors(0,90,0)"},
        {"ShowMessage('hello')", "", "show_message(null,hello)"},
        {"ShowMessage('hello', entity(1))", "", "show_message(#1,hello)"},
        {"ShowMessage('hello', nil)", "", "show_message(null,hello)"},
        {"CenterPrint('centre')", "", "center_print_all(centre)"},
    };
    for (const Case &c : cases)
        check(c);
}

// With a null entity these functions answer with false, zero or nothing and make no host call.
// TraceTexture is the exception: it falls back to entity 0 and still asks the host.
TEST_F(ApiFunctions, NullEntityFallbacks) {
    const Case cases[] = {
        {"FireTargets('gate', entity(), 1, 0.5)", "0", ""},
        {"FireTargets('gate', nil, 1)", "0", ""},
        {"EntIsOnFloor(entity())", "false", ""},
        {"DropToFloor(nil)", "false", ""},
        {"SetOrigin(entity(), vector(1, 1, 1))", "", ""},
        {"SetClientMaxspeed(nil, 100)", "", ""},
        {"IsInWorld(entity())", "false", ""},
        {"IsInWorld(nil)", "false", ""},
        {"EnterWorld(entity())", "", ""},
        {"LeaveWorld(entity())", "", ""},
        {"GetAttachment(entity(), 1)", "(0,0,0) | (0,0,0)", ""},
        {"GetAttachment(nil, 1)", "(0,0,0) | (0,0,0)", ""},
        {"TraceTexture(entity(), vector(), vector())", "crate01", "trace_texture(#0,0,0,0,0,0,0)"},
    };
    for (const Case &c : cases)
        check(c);
}

// A host answer of the world or of no entity becomes a null entity, so scripts can end a search
// loop with IsNullEntity alone. A missing texture name becomes nil, not an empty text.
TEST_F(ApiFunctions, HostAnswersOfNoneOrTheWorldGiveNullOrNil) {
    world.find_answer = 0; // the world
    check({"IsNullEntity(FindEntityByTargetname(nil, 'x'))", "true", "find_entity_by_string(null,targetname,x)"});
    world.find_answer = -1;
    check({"IsNullEntity(FindEntityInSphere(nil, vector(), 1))", "true", "find_entity_in_sphere(null,0,0,0,1)"});
    world.texture_answer = nullptr;
    check({"TraceTexture(entity(2), vector(), vector())", "nil", "trace_texture(#2,0,0,0,0,0,0)"});
    world.floor_answer = 0;
    world.in_world_answer = 0;
    check({"EntIsOnFloor(entity(2)), DropToFloor(entity(2)), IsInWorld(entity(2))", "false | false | false",
           "entity_on_floor(#2) ; drop_to_floor(#2) ; entity_in_world(#2)"});
}

// These take an entity by value, so nil is a mismatch, while a null entity made with entity() is
// accepted. IsInWorld is not in the list because it takes nil and answers false.
TEST_F(ApiFunctions, EntityValueParametersRefuseNil) {
    const char *functions[] = {"IsNullEntity", "EntIsOnFloor", "EnterWorld", "LeaveWorld"};
    for (const char *name : functions) {
        std::string error = run(std::string(name) + "(nil)");
        EXPECT_NE(error.find(std::string("no form of ") + name + " takes (nil); forms: " + name + "(entity)"),
                  std::string::npos)
            << error;
    }
}

// The text must reach the console unformatted, percent signs included. nil prints as an empty
// text, which leaves just the second line end.
TEST_F(ApiFunctions, ConPrintPrintsTextAndLineEnd) {
    ASSERT_EQ(run("ConPrint('50% done %d'); ConPrint(nil)"), "");
    EXPECT_EQ(host.console, "50% done %d\n\n");
}

// The command puts the number before the third text, although scripts pass the text first. Inside
// the texts, double quotes become single ones and line ends become blanks, so each text remains
// one quoted word on one line.
TEST_F(ApiFunctions, MessageBoxLines) {
    struct Line {
        const char *code;
        const char *line;
    } lines[] = {
        {"MessageBox('Hello', 'Note', 4)", "msgbox \"Hello\" \"Note\" \"4\"\n"},
        {"MessageBox('Hello')", "msgbox \"Hello\" \"\" \"1\"\n"},
        {"MessageBox('Found %s', 'Note', 'key', 2)", "msgbox \"Found %s\" \"Note\" \"2\" \"key\"\n"},
        {"MessageBox(nil, nil, nil, 2.7)", "msgbox \"\" \"\" \"2\" \"\"\n"},
        // Hostile texts: nothing may close a word, add a word or a command.
        {"MessageBox('a\" \"b')", "msgbox \"a' 'b\" \"\" \"1\"\n"},
        {"MessageBox('x\";quit;\"', 'y')", nullptr},
        {"MessageBox('line\\nquit\\r\\n', 'title\"', 3)", "msgbox \"line quit  \" \"title'\" \"3\"\n"},
        {"MessageBox('t', 'n', '\"; disconnect; echo \"', 1)", "msgbox \"t\" \"n\" \"1\" \"'; disconnect; echo '\"\n"},
    };
    for (const Line &l : lines) {
        host.commands.clear();
        std::string error = run(l.code);
        // A null line marks a call that has to be refused: two strings without a number match no
        // form, so no command may be sent.
        if (!l.line) {
            EXPECT_NE(error.find("no form of MessageBox takes (string, string)"), std::string::npos) << error;
            EXPECT_TRUE(host.commands.empty());
            continue;
        }
        ASSERT_EQ(error, "") << l.code;
        EXPECT_EQ(host.commands, std::vector<std::string>{l.line}) << l.code;
    }
}

// Tests both sides of the limit: 8174 letters plus 17 other characters make 8191 and fit, while
// one more letter means nothing is sent rather than a cut command with an open quote.
TEST_F(ApiFunctions, OverlongMessageBoxIsNotSent) {
    // The line "msgbox \"<text>\" \"\" \"1\"\n" has 17 characters besides the
    // text; the buffer holds 8191 and a terminator.
    ASSERT_EQ(run("MessageBox(string.rep('a', 8191 - 17))"), "");
    ASSERT_EQ(host.commands.size(), 1u);
    EXPECT_EQ(host.commands[0].size(), 8191u);
    host.commands.clear();
    ASSERT_EQ(run("MessageBox(string.rep('a', 8192 - 17))"), "");
    // The failure is printed but not fatal, so there is no disconnect command either.
    EXPECT_TRUE(host.commands.empty());
    EXPECT_EQ(host.console,
              "*** VM ERROR: MessageBox: the texts do not fit the 8192-byte command, nothing shown\n\n");
}

// An error inside a function called by the host is fatal: it is printed with its script position
// and followed by a disconnect command. VM_CallFunction still returns 1, so its result doesn't
// reveal the failure.
TEST_F(ApiFunctions, MismatchInACalledFunctionIsFatal) {
    ASSERT_EQ(load("function wrong() FireTargets('gate', 5) end\n"), 1);
    clear();
    EXPECT_EQ(VM_CallFunction("wrong"), 1);
    EXPECT_NE(host.console.find("*** VM ERROR: test:1: no form of FireTargets takes (string, number); forms: "
                                "FireTargets(string or nil, entity or nil, integer, number), "
                                "FireTargets(string or nil, entity or nil, integer)\n"),
              std::string::npos)
        << host.console;
    EXPECT_EQ(host.commands, std::vector<std::string>{"disconnect\n"});
}

// An empty slot gives a default answer and a console message that names the slot. The script goes
// on and no disconnect is sent.
TEST_F(ApiFunctions, MissingHostSlotReportsInsteadOfCrashing) {
    host.table.point_contents = nullptr;
    ASSERT_EQ(VM_GiveFuncPtrs(&host.table, &host.globals), 1);
    EXPECT_EQ(eval("PointContents(vector())"), "0");
    EXPECT_EQ(host.console, "*** VM ERROR: host function point_contents is missing\n\n");
    EXPECT_TRUE(host.commands.empty());
}

// In the long form of FireTargetsDelayed the value comes before the delay, so 0.25, 1 means value
// 0.25 after one second. The short form has just the delay.
TEST_F(ApiFunctions, ScheduledWorkReachesTheTimers) {
    ASSERT_EQ(load("hits = 0\nfunction f() hits = hits + 1 end\n"), 1);
    host.globals.time = 10.0f;
    ASSERT_EQ(run("CallFunction('f', 0.5); FireTargetsDelayed('gate', entity(2), 1, 0.25, 1); "
                  "FireTargetsDelayed('gate', entity(), 1, 1); FireTargetsDelayed('gate', entity(3), 2, 1)"),
              "");
    int32_t delayed = 0, timers = 0;
    // Used here to count the pending work. It removes nothing, as the same entries still fire
    // below.
    ASSERT_EQ(VM_Save_Begin(&delayed, &timers, nullptr), 1);
    EXPECT_EQ(delayed, 2) << "a null activator schedules nothing";
    EXPECT_EQ(timers, 1);
    // The firings set at 10 with a delay of 1 fall due exactly at 11 and must run in this pass, as
    // must the function due at 10.5.
    host.globals.time = 11.0f;
    take_calls();
    VM_Think();
    EXPECT_EQ(eval("hits"), "1");
    EXPECT_EQ(take_calls(), "fire_targets(gate,#3,2,0) ; fire_targets(gate,#2,1,0.25)")
        << "newest first; the short form fires with value 0";
    // No VM_Think follows, so the second hit can only come from a direct call.
    ASSERT_EQ(run("CallFunction('f', 0)"), "");
    EXPECT_EQ(eval("hits"), "2") << "below the smallest delay the call is made at once";
}

} // namespace
