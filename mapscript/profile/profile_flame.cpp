// profile_flame.cpp - the call tree drawn as a flame graph (SVG): a bar per
// node of the tree, as wide as its inclusive wall time, its callees stacked
// on it in name order; the root at the bottom.
#include "profile/profile_escape.h"
#include "profile/profile_output.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace mapscript::profile {

namespace {

// Turns the recorder's flat node array into an SVG text. flame_svg first inverts the parent links
// into child lists, sorts them and derives the scale from the top-level nodes' time; depth_of then
// gives the picture's height, and draw walks the lists from the root, writing a bar, its tooltip
// and, where it fits, a label. The lists hold indices into the profile's nodes, so the profile
// must stay unchanged while the picture is made.
constexpr double picture_width = 1200;
constexpr double side_margin = 10;
constexpr double row_height = 17;
constexpr double bar_height = 16;
constexpr double title_height = 34;
constexpr double bottom_margin = 10;
// Narrower bars cannot be seen, and a thousand of them only grow the file.
constexpr double min_bar_width = 0.3;
// The font's mean advance at its size: a label longer than its bar is cut.
constexpr double char_width = 6.6;
constexpr double min_label_width = 3 * char_width;

// children runs parallel to data.nodes, and scale is in pixels per nanosecond.
struct layout {
    const profile_data &data;
    std::vector<std::vector<int>> children;
    double scale = 0;
    int depth = 0;
};

// A colour that stays the same for a name from one picture to the next.
uint32_t name_hash(const std::string &name) {
    uint32_t h = 2166136261u;
    for (unsigned char c : name)
        h = (h ^ c) * 16777619u;
    return h;
}

std::string colour(const function_stats &f) {
    uint32_t h = name_hash(f.name);
    // vary is 0 to 63, which keeps every channel below within 255: the script's red ends at 205 +
    // 49 = 254, its green at 90 + 126 = 216.
    int vary = static_cast<int>(h % 64);
    char text[32];
    switch (f.kind) {
    case function_kind::script:
        std::snprintf(text, sizeof text, "rgb(%d,%d,%d)", 205 + vary % 50, 90 + vary * 2, 50 + vary % 30);
        break;
    case function_kind::host:
        std::snprintf(text, sizeof text, "rgb(%d,%d,%d)", 70 + vary % 40, 140 + vary % 50, 225 + vary % 30);
        break;
    case function_kind::library:
        std::snprintf(text, sizeof text, "rgb(%d,%d,%d)", 190 + vary % 40, 190 + vary % 40, 90);
        break;
    default:
        std::snprintf(text, sizeof text, "rgb(%d,%d,%d)", 175 + vary % 20, 175 + vary % 20, 175 + vary % 20);
    }
    return text;
}

// Levels below the node, 0 for a leaf. Bars too narrow to draw count as well, so the picture may
// be taller than its visible stacks.
int depth_of(const layout &l, int node) {
    int deepest = 0;
    for (int child : l.children[node])
        deepest = std::max(deepest, 1 + depth_of(l, child));
    return deepest;
}

void draw(std::string &out, const layout &l, int node, double x, int level, double height) {
    for (int child : l.children[node]) {
        const tree_node &n = l.data.nodes[child];
        double width = static_cast<double>(n.inclusive_ns) * l.scale;
        if (width >= min_bar_width) {
            const function_stats &f = l.data.functions[n.function];
            // SVG's y grows downwards, so higher levels get smaller values. With three levels the
            // height is 34 + 51 + 10 = 95: level 0 starts at y 68, level 2 at 34, just under the
            // title.
            double y = height - bottom_margin - (level + 1) * row_height;
            char head[160];
            out += "<g><title>";
            append_xml_text(out, f.name);
            std::snprintf(head, sizeof head, " (%.3f ms, %llu calls)</title>", static_cast<double>(n.inclusive_ns) / 1e6,
                          static_cast<unsigned long long>(n.calls));
            out += head;
            std::snprintf(head, sizeof head,
                          "<rect x=\"%.2f\" y=\"%.1f\" width=\"%.2f\" height=\"%.1f\" rx=\"2\" fill=\"", x, y, width,
                          bar_height);
            out += head;
            out += colour(f);
            out += "\"/>";
            if (width >= min_label_width) {
                size_t fits = static_cast<size_t>((width - 6) / char_width);
                // A bar 60 wide fits (60 - 6) / 6.6 = 8 characters, so a name of 12 keeps its
                // first 6 and gets two dots. It is cut before escaping, or the cut could split an
                // entity.
                std::string label = f.name.size() <= fits ? f.name : f.name.substr(0, fits > 2 ? fits - 2 : 0) + "..";
                std::snprintf(head, sizeof head, "<text x=\"%.2f\" y=\"%.1f\">", x + 3, y + bar_height - 4);
                out += head;
                append_xml_text(out, label);
                out += "</text>";
            }
            out += "</g>\n";
            // Callees start at their caller's left edge, one row up. A bar skipped as too narrow
            // takes its whole subtree with it.
            draw(out, l, child, x, level + 1, height);
        }
        // Skipped bars advance x too, so their siblings stay in their true places.
        x += width;
    }
}

} // namespace

std::string flame_svg(const profile_data &data) {
    layout l{data, std::vector<std::vector<int>>(data.nodes.size()), 0, 0};
    int64_t total = 0;
    // Node 0 is the root, which is nobody's callee and gets no bar.
    for (size_t i = 1; i < data.nodes.size(); ++i) {
        l.children[data.nodes[i].parent].push_back(static_cast<int>(i));
        // Deeper nodes' time is already inside their callers': a call of 8 ms with 5 ms spent in a
        // callee adds 8, not 13.
        if (data.nodes[i].parent == 0)
            total += data.nodes[i].inclusive_ns;
    }
    for (auto &list : l.children)
        std::sort(list.begin(), list.end(), [&data](int a, int b) {
            return data.functions[data.nodes[a].function].name < data.functions[data.nodes[b].function].name;
        });
    // A total of 2 ms spreads over 1180 pixels, so a node of 0.5 ms is 295 wide. With no time
    // recorded the scale is 0 and only the title is drawn.
    l.scale = total > 0 ? (picture_width - 2 * side_margin) / static_cast<double>(total) : 0;
    int levels = depth_of(l, 0);
    double height = title_height + levels * row_height + bottom_margin;
    std::string out;
    char line[512];
    std::snprintf(line, sizeof line,
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" viewBox=\"0 0 %.0f %.0f\">\n"
                  "<rect width=\"100%%\" height=\"100%%\" fill=\"rgb(250,250,245)\"/>\n"
                  "<style>text{font-family:sans-serif;font-size:11px;fill:black}</style>\n"
                  "<text x=\"%.0f\" y=\"20\" style=\"font-size:15px\">Script flame graph: %.3f ms of wall time; "
                  "width is inclusive time, script functions warm, host API calls blue, entries and frames "
                  "grey</text>\n",
                  picture_width, height, picture_width, height, side_margin, static_cast<double>(total) / 1e6);
    out += line;
    draw(out, l, 0, side_margin, 0, height);
    out += "</svg>\n";
    return out;
}

} // namespace mapscript::profile
