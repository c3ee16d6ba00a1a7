// api_entity_tests.cpp - the script class `entity`: constructors, null
// entities, variables read and written in the host record, texts through the
// host, and the text form.
#include "api_test_host.h"

#include <cstring>

namespace {

// Fills entity 3 with known values that the tests read back or overwrite.
class ApiEntity : public ApiTest {
protected:
    void SetUp() override {
        // The base set-up comes first, because the lines below already use the world and its
        // entities.
        ApiTest::SetUp();
        ms_entity_vars &v = entity(3)->vars;
        v.classname = world.alloc("func_door");
        v.targetname = world.alloc("gate");
        v.health = 75.5f;
        v.origin[0] = 1.0f;
        v.origin[1] = 2.0f;
        v.origin[2] = 3.0f;
        // A fraction on purpose: the script property reads this float as a whole number, so 1.7
        // shows as 1.
        v.takedamage = 1.7f;
        v.flags = 512;
    }
};

// Index 0 and negative indexes give a null entity, and 3.9 is cut to 3. Two script objects for the
// same entity are not equal under ==, so scripts can't use it to compare entities.
TEST_F(ApiEntity, ConstructorsAndTextForm) {
    struct Case {
        const char *expression;
        const char *text;
    } cases[] = {
        {"entity()", "(entity[???]: nil)"},
        {"entity(0)", "(entity[???]: nil)"},
        {"entity(-5)", "(entity[???]: nil)"},
        {"entity(3)", "(entity[3]: classname=\"func_door\", targetname=\"gate\")"},
        {"entity(3.9)", "(entity[3]: classname=\"func_door\", targetname=\"gate\")"},
        {"entity(entity(3))", "(entity[3]: classname=\"func_door\", targetname=\"gate\")"},
        {"entity(entity())", "(entity[???]: nil)"},
        {"IsNullEntity(entity(0))", "true"},
        {"IsNullEntity(entity(3))", "false"},
        {"entity(3) == entity(3)", "false"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(eval(c.expression), c.text) << c.expression;
    // Making a null entity on purpose is no error, so no disconnect command may have been sent.
    EXPECT_EQ(host.commands.size(), 0u);
    EXPECT_NE(run("entity(nil)").find("no form of entity takes (nil)"), std::string::npos);
}

// Index 9 is set up as one the host can't supply. The script still gets a null entity and runs on,
// while the error is printed and the disconnect command is queued.
TEST_F(ApiEntity, BadIndexIsFatalAndGivesANullEntity) {
    host.gone.insert(9);
    EXPECT_EQ(eval("IsNullEntity(entity(9))"), "true");
    EXPECT_EQ(host.console, "*** VM ERROR: cannot instance entity - bad entindex\n\n");
    ASSERT_EQ(host.commands.size(), 1u);
    EXPECT_EQ(host.commands[0], "disconnect\n");
}

TEST_F(ApiEntity, ReadsTheHostRecord) {
    EXPECT_EQ(eval("entity(3).classname, entity(3).targetname, entity(3).health"), "func_door | gate | 75.5");
    EXPECT_EQ(eval("entity(3).origin, entity(3).flags, entity(3).takedamage"), "(1,2,3) | 512 | 1");
    EXPECT_EQ(eval("entity(3).nothing"), "nil");
}

// Texts read as empty, numbers as 0 and vectors as zeros. The expected line starts with a blank
// because the empty classname stands before the first separator.
TEST_F(ApiEntity, NullEntityReadsEmptyValuesAndIgnoresWrites) {
    EXPECT_EQ(eval("entity().classname, entity().health, entity().origin, entity().flags"), " | 0 | (0,0,0) | 0");
    ASSERT_EQ(run("local e = entity(); e.health = 5; e.origin = vector(1, 1, 1); e.target = 'x'; "
                  "e.targetname = 'y'; e.flags = 3"),
              "");
    EXPECT_EQ(take_calls(), "") << "a null entity never reaches the host";
    EXPECT_EQ(host.console, "");
}

// Checks raw byte positions rather than field names, because a moved field would still agree with
// itself by name but no longer with the layout the host reads.
TEST_F(ApiEntity, WritesLandAtTheirOffsets) {
    ASSERT_EQ(run("local e = entity(3); e.health = 40; e.armorvalue = 7; e.speed = 250; e.scale = 0.5; "
                  "e.renderamt = 128; e.max_health = 100; e.flags = 6.9; e.effects = 8; e.flags2 = 2; "
                  "e.movetype = 5; e.solid = 4; e.body = 1; e.skin = 2; e.rendermode = 3; e.renderfx = 14; "
                  "e.deadflag = 2; e.impulse = 101; e.team = 2; e.takedamage = 2; "
                  "e.velocity = vector(1, 0, 0); e.movedir = vector(0, 1, 0); e.avelocity = vector(0, 0, 1); "
                  "e.rendercolor = vector(255, 128, 0); e.view_ofs = vector(0, 0, 28); "
                  "e.angles = vector(0, 90, 0)"),
              "");
    // Offsets count from the start of the whole entity, not from its vars member.
    const auto *bytes = reinterpret_cast<const unsigned char *>(entity(3));
    // Vectors are checked at the one component that was set: movedir (0, 1, 0) is expected at 200,
    // its second float, so the vector itself begins four bytes earlier at 196.
    struct Float {
        int offset;
        float value;
    } floats[] = {{480, 40.0f},  {572, 7.0f},   {632, 250.0f}, {452, 0.5f},   {460, 128.0f},
                  {560, 100.0f}, {492, 2.0f},   {160, 1.0f},   {200, 1.0f},   {228, 1.0f},
                  {464, 255.0f}, {468, 128.0f}, {508, 28.0f},  {212, 90.0f}};
    for (const Float &c : floats) {
        float value;
        // Copying the bytes avoids reading the record through a pointer of an unrelated type.
        std::memcpy(&value, bytes + c.offset, sizeof value);
        EXPECT_EQ(value, c.value) << "float at " << c.offset;
    }
    // Whole-number properties drop the fraction, so 6.9 written to flags is stored as 6.
    struct Integer {
        int offset;
        int32_t value;
    } integers[] = {{548, 6}, {408, 8},  {552, 2},  {392, 5},   {396, 4}, {404, 1},
                    {400, 2}, {456, 3},  {476, 14}, {496, 2},   {516, 101}, {556, 2},
                    {288, 0}}; // writing angles leaves the v_angle flag alone
    for (const Integer &c : integers) {
        int32_t value;
        std::memcpy(&value, bytes + c.offset, sizeof value);
        EXPECT_EQ(value, c.value) << "integer at " << c.offset;
    }
    EXPECT_EQ(take_calls(), "") << "variables are written in place";
}

// Unlike a write to angles, this one also sets v_angle_written to 1 beside the three floats.
TEST_F(ApiEntity, VAngleWriteSetsItsFlag) {
    ASSERT_EQ(run("entity(3).v_angle = vector(10, 20, 30)"), "");
    EXPECT_EQ(entity(3)->vars.v_angle[1], 20.0f);
    EXPECT_EQ(entity(3)->vars.v_angle_written, 1);
}

// Reading a vector gives a copy, so e.origin.y = 98 changes a temporary and is lost. To move one
// component, a script must change its copy and assign the whole vector back.
TEST_F(ApiEntity, VectorPropertiesAreCopies) {
    ASSERT_EQ(run("local e = entity(3); local o = e.origin; o.x = 99; e.origin.y = 98"), "");
    EXPECT_EQ(entity(3)->vars.origin[0], 1.0f);
    EXPECT_EQ(entity(3)->vars.origin[1], 2.0f);
    ASSERT_EQ(run("local e = entity(3); local v = vector(5, 6, 7); e.origin = v; v.x = 0"), "");
    EXPECT_EQ(entity(3)->vars.origin[0], 5.0f) << "the entity keeps its own copy";
}

// Texts can't be stored in place like numbers: the host allocates them first. targetname takes
// another route, a host call of its own that receives the entity as well.
TEST_F(ApiEntity, TextWritesGoThroughTheHost) {
    ASSERT_EQ(run("local e = entity(3); e.target = 'bridge'; e.netname = 'Bob'; e.message = 'hi'; "
                  "e.targetname = 'gate2'"),
              "");
    EXPECT_EQ(take_calls(), "alloc_string(bridge) ; alloc_string(Bob) ; alloc_string(hi) ; set_targetname(#3,gate2)");
    EXPECT_EQ(eval("entity(3).target, entity(3).netname, entity(3).message, entity(3).targetname"),
              "bridge | Bob | hi | gate2");
}

// nil is not skipped: it reaches the host as an empty text, through the same call as any other
// text.
TEST_F(ApiEntity, NilTextWritesTheEmptyText) {
    ASSERT_EQ(run("local e = entity(3); e.target = nil; e.targetname = nil"), "");
    EXPECT_EQ(take_calls(), "alloc_string() ; set_targetname(#3,)");
}

// nil is refused for a vector although the text properties accept it, and a number is not turned
// into text for target.
TEST_F(ApiEntity, RefusedWrites) {
    struct Case {
        const char *code;
        const char *message;
    } cases[] = {
        {"entity(3).classname = 'x'", "property 'classname' is read-only in entity"},
        {"entity(3).model = 'x'", "property 'model' is read-only in entity"},
        {"entity(3).globalname = 'x'", "property 'globalname' is read-only in entity"},
        {"entity(3).colour = 1", "no property 'colour' to write in entity"},
        {"entity(3).health = 'lots'", "property 'health' of entity takes number, got string"},
        {"entity(3).origin = 5", "property 'origin' of entity takes vector, got number"},
        {"entity(3).origin = nil", "property 'origin' of entity takes vector, got nil"},
        {"entity(3).target = 5", "property 'target' of entity takes string or nil, got number"},
    };
    for (const Case &c : cases) {
        std::string error = run(c.code);
        EXPECT_NE(error.find(c.message), std::string::npos) << c.code << " gave: " << error;
    }
    // Each refusal comes before any host call, so a failed write leaves no trace in the log.
    EXPECT_EQ(take_calls(), "");
}

} // namespace
