// api_host_vectors_tests.cpp - vectors reach the host by address.
//
// The host here is written to the published slot layout, not compiled
// against the library's header: each vector-taking slot is a function that
// takes the address of three floats and reads them through it. Were the
// library to pass the floats by value, these functions would read float bits
// as addresses and the test could not pass.
#include "api_test_host.h"

#include <string>
#include <vector>

namespace {

std::vector<std::string> seen; // one line per slot call, the floats it read

std::string floats(const float *v) {
    return api_host::num(v[0]) + "," + api_host::num(v[1]) + "," + api_host::num(v[2]);
}

// The slot functions, with the argument lists a host built to the layout has.
ms_entity *sphere(ms_entity *, const float *centre, float radius) {
    seen.push_back("sphere " + floats(centre) + " r" + api_host::num(radius));
    return nullptr;
}
void line(const float *start, const float *end, int32_t, ms_entity *, ms_trace_result *out) {
    seen.push_back("line " + floats(start) + " to " + floats(end));
    *out = ms_trace_result{};
}
void hull(const float *start, const float *end, int32_t, int32_t hull_number, ms_entity *, ms_trace_result *out) {
    seen.push_back("hull " + floats(start) + " to " + floats(end) + " h" + std::to_string(hull_number));
    *out = ms_trace_result{};
}
void angles(const float *in, float *first, float *second, float *third) {
    seen.push_back("angles " + floats(in));
    for (float *out : {first, second, third})
        out[0] = out[1] = out[2] = 0.0f;
}
void origin(ms_entity *, const float *at) { seen.push_back("origin " + floats(at)); }
const char *texture(ms_entity *, const float *start, const float *end) {
    seen.push_back("texture " + floats(start) + " to " + floats(end));
    return nullptr;
}
int32_t contents(const float *point) {
    seen.push_back("contents " + floats(point));
    return 0;
}

// Puts a function into a slot whatever the slot's declared type; the cast
// through a plain function pointer is the one the compiler accepts silently.
template <class Slot, class Function> void install(Slot &slot, Function *function) {
    slot = reinterpret_cast<Slot>(reinterpret_cast<void (*)()>(function));
}

using ApiHostVectors = ApiTest;

TEST_F(ApiHostVectors, EveryVectorSlotReadsTheThreeFloatsThroughTheAddressItGets) {
    ms_host_table &t = host.table;
    install(t.find_entity_in_sphere, sphere);
    install(t.trace_line, line);
    install(t.trace_hull, hull);
    install(t.angle_vectors, angles);
    install(t.set_origin, origin);
    install(t.trace_texture, texture);
    install(t.point_contents, contents);
    ASSERT_EQ(VM_GiveFuncPtrs(&t, &host.globals), 1);
    seen.clear();
    ASSERT_EQ(run("FindEntityInSphere(nil, vector(1, 2, 3), 40)\n"
                  "TraceLine(vector(4, 5, 6), vector(7, 8, 9), 0, nil)\n"
                  "TraceHull(vector(-1, -2, -3), vector(0.5, 1.5, 2.5), 0, 2, nil)\n"
                  "AngleVectors(vector(10, 90, 0))\n"
                  "SetOrigin(entity(2), vector(11, 12, 13))\n"
                  "TraceTexture(entity(2), vector(14, 15, 16), vector(17, 18, 19))\n"
                  "PointContents(vector(20, 21, 22))\n"),
              "");
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "sphere 1,2,3 r40",
                        "line 4,5,6 to 7,8,9",
                        "hull -1,-2,-3 to 0.5,1.5,2.5 h2",
                        "angles 10,90,0",
                        "origin 11,12,13",
                        "texture 14,15,16 to 17,18,19",
                        "contents 20,21,22",
                    }));
    EXPECT_EQ(host.console, "");
}

} // namespace
