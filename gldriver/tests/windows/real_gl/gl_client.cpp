// gl_client.cpp - a small OpenGL program, as an engine would be one: it
// imports opengl32.dll, asks for a low-colour pixel format, draws a few
// triangles and reads them back. run_real_gl.sh runs it once against the
// system library and once with the shim in its folder, and compares the two
// reports.
//
// It writes, beside itself:
//   report.txt  key=value lines, LF-ended: the module that answers its opengl32
//               imports, the system folder's opengl32.dll, both pixel format
//               requests as they looked after the call, the formats chosen,
//               the four strings, a checksum of the pixels;
//   pixels.png  what glReadPixels returned (bottom row last, as on screen).
// Exit status 0 when it got as far as the read-back, 1 otherwise.
#include "gl_window.h"
#include "png_writer.h"

#include <GL/gl.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string own_folder() {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder(path, length);
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

class Report {
public:
    explicit Report(const std::string &path) : file_(std::fopen(path.c_str(), "wb")) {}
    ~Report() {
        if (file_)
            std::fclose(file_);
    }
    bool ok() const { return file_ != nullptr; }
    void put(const char *key, const std::string &value) { std::fprintf(file_, "%s=%s\n", key, value.c_str()); }
    void put(const char *key, long long value) { put(key, std::to_string(value)); }
    void put_descriptor(const std::string &prefix, const PIXELFORMATDESCRIPTOR &d);

private:
    std::FILE *file_;
};

void Report::put_descriptor(const std::string &prefix, const PIXELFORMATDESCRIPTOR &d) {
    const struct {
        const char *name;
        long long value;
    } fields[] = {
        {"flags", d.dwFlags},           {"color", d.cColorBits},        {"red", d.cRedBits},
        {"green", d.cGreenBits},        {"blue", d.cBlueBits},          {"alpha", d.cAlphaBits},
        {"accum", d.cAccumBits},        {"accum_red", d.cAccumRedBits}, {"accum_green", d.cAccumGreenBits},
        {"accum_blue", d.cAccumBlueBits}, {"accum_alpha", d.cAccumAlphaBits}, {"depth", d.cDepthBits},
        {"stencil", d.cStencilBits},
    };
    for (const auto &field : fields)
        put((prefix + "." + field.name).c_str(), field.value);
}

std::string text(GLenum name) {
    const GLubyte *value = glGetString(name);
    return value ? reinterpret_cast<const char *>(value) : "(null)";
}

// Colours are 0 or 255 per channel and the depths far apart, so a 16-bit
// colour or depth buffer would show the same picture as a 32/24-bit one.
void draw() {
    glViewport(0, 0, GlWindow::width, GlWindow::height);
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    // Half way: the far triangle (depth 0.75) lies behind the cleared depth
    // and must not show; a clear depth that lost bits on the way shows it.
    glClearDepth(0.5);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glShadeModel(GL_FLAT);
    glBegin(GL_TRIANGLES);
    glColor4ub(255, 0, 255, 255); // near, left
    glVertex3d(-0.9, -0.9, -0.5);
    glVertex3d(0.3, -0.9, -0.5);
    glVertex3d(-0.9, 0.9, -0.5);
    glColor3d(0.0, 1.0, 0.0); // nearer still, overlapping the first
    glVertex3d(-0.2, -0.6, -0.8);
    glVertex3d(0.9, -0.6, -0.8);
    glVertex3d(0.4, 0.8, -0.8);
    glColor3d(1.0, 1.0, 0.0); // far: behind the cleared depth
    glVertex3d(-1.0, 0.0, 0.5);
    glVertex3d(1.0, 0.0, 0.5);
    glVertex3d(0.0, 1.0, 0.5);
    glEnd();
    glFinish();
}

// FNV-1a over the pixel bytes: a short value to compare across runs.
std::uint64_t checksum(const std::vector<std::uint8_t> &bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (std::uint8_t byte : bytes)
        hash = (hash ^ byte) * 0x100000001b3ull;
    return hash;
}

int distinct_colours(const std::vector<std::uint8_t> &rgba) {
    std::vector<std::uint32_t> seen;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const std::uint32_t colour = rgba[i] | rgba[i + 1] << 8 | rgba[i + 2] << 16;
        bool known = false;
        for (std::uint32_t c : seen)
            known = known || c == colour;
        if (!known)
            seen.push_back(colour);
    }
    return static_cast<int>(seen.size());
}

bool write_picture(const std::string &path, const std::vector<std::uint8_t> &rgba) {
    std::vector<std::uint8_t> rgb;
    for (int y = GlWindow::height - 1; y >= 0; --y)
        for (int x = 0; x < GlWindow::width; ++x)
            for (int c = 0; c < 3; ++c)
                rgb.push_back(rgba[(y * GlWindow::width + x) * 4 + c]);
    return write_png(path, GlWindow::width, GlWindow::height, rgb);
}

} // namespace

int main() {
    const std::string folder = own_folder();
    Report report(folder + "report.txt");
    if (!report.ok())
        return 1;
    // Which module answers this program's opengl32 imports: the address of
    // an imported function is the one the loader bound. Its file name alone
    // proves nothing: Wine, preferring its built-in opengl32 to a file in
    // the program's folder, names the built-in after that file.
    const HMODULE imported = module_of(reinterpret_cast<const void *>(&glClear));
    report.put("imported_module", module_path_of(reinterpret_cast<const void *>(&glClear)));
    report.put("imported_has_DllInitialize", imported && GetProcAddress(imported, "DllInitialize"));
    report.put("system_module", system_opengl_path());

    const PIXELFORMATDESCRIPTOR request = low_colour_request();
    report.put_descriptor("request", request);
    PIXELFORMATDESCRIPTOR through_gdi = request;
    GlWindow window;
    const bool opened = window.open(through_gdi);
    report.put_descriptor("gdi_request_after", through_gdi);
    report.put("gdi_format", window.chosen_format());
    if (!opened) {
        report.put("error", window.error());
        return 1;
    }
    // The system folder's module, loaded by now either way (by the shim or
    // for the imports), and whether it is the one the imports went to.
    const HMODULE system = GetModuleHandleA(system_opengl_path().c_str());
    report.put("system_loaded", system != nullptr);
    report.put("imports_are_system", system == imported);

    // The same request straight to opengl32's entry.
    PIXELFORMATDESCRIPTOR direct = request;
    report.put("direct_format", wglChoosePixelFormat(window.dc(), &direct));
    report.put_descriptor("direct_request_after", direct);
    // The request with the shim's sizes written in by the program itself:
    // what the system picks for it is what the shim must make it pick.
    PIXELFORMATDESCRIPTOR forced = request;
    forced.cColorBits = 32;
    forced.cRedBits = forced.cGreenBits = forced.cBlueBits = 8;
    forced.cDepthBits = 24;
    forced.cAccumBits = forced.cAccumRedBits = forced.cAccumGreenBits = 0;
    forced.cAccumBlueBits = forced.cAccumAlphaBits = 0;
    report.put("forced_format", wglChoosePixelFormat(window.dc(), &forced));
    PIXELFORMATDESCRIPTOR chosen{};
    DescribePixelFormat(window.dc(), window.chosen_format(), sizeof chosen, &chosen);
    report.put_descriptor("chosen", chosen);

    report.put("vendor", text(GL_VENDOR));
    report.put("renderer", text(GL_RENDERER));
    report.put("version", text(GL_VERSION));
    const GLubyte *extensions = glGetString(GL_EXTENSIONS);
    report.put("extensions", text(GL_EXTENSIONS));
    report.put("extensions_same_pointer", glGetString(GL_EXTENSIONS) == extensions);

    draw();
    std::vector<std::uint8_t> pixels(GlWindow::width * GlWindow::height * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, GlWindow::width, GlWindow::height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    report.put("gl_error", glGetError());
    char hash[32];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(checksum(pixels)));
    report.put("pixels", hash);
    report.put("distinct_colours", distinct_colours(pixels));
    report.put("picture_written", write_picture(folder + "pixels.png", pixels));
    SwapBuffers(window.dc());
    report.put("done", 1);
    return 0;
}
