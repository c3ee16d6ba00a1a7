// Bitmaps from TGA streams: alpha handling and texture ids.
#include "vgui/app.h"
#include "vgui/bitmap_tga.h"
#include "vgui/image_panel.h"
#include "vgui/input_stream.h"
#include "vgui/recording_surface.h"
#include "vgui/tga.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Reads a byte vector the way the UI library's memory stream does: single
// bytes until the end, no size reported.
class ByteStream : public vgui::InputStream {
public:
    explicit ByteStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    void seekStart(bool &success) override { pos_ = 0, success = true; }
    void seekRelative(int count, bool &success) override { pos_ += count, success = true; }
    void seekEnd(bool &success) override { pos_ = bytes_.size(), success = true; }
    // Reporting failure here means that the code under test cannot learn the size and has to read
    // up to the end.
    int getAvailable(bool &success) override { return success = false, 0; }
    // After the loop, success holds the result of the last byte, so a read that runs past the end
    // reports failure and fills the remainder with zeros.
    void readUChar(unsigned char *buffer, int count, bool &success) override {
        for (int i = 0; i < count; ++i)
            buffer[i] = readUChar(success);
    }
    // At the end it returns 0 with success false and leaves the position alone, so further reads
    // keep failing.
    unsigned char readUChar(bool &success) override {
        success = pos_ < bytes_.size();
        return success ? bytes_[pos_++] : 0;
    }
    void close(bool &success) override {}

private:
    std::vector<uint8_t> bytes_;
    size_t pos_ = 0;
};

std::vector<uint8_t> one_pixel_tga(int opacity) {
    vgui::RgbaImage image(1, 1);
    // The three colour values differ, so a swapped red and blue would show up in the check of r.
    image.pixels = {10, 20, 30, static_cast<uint8_t>(opacity)};
    return vgui::encode_tga(image, vgui::TgaEncoding::run_length);
}

TEST(BitmapTGA, InvertAlphaTurnsFileOpacityIntoToolkitTransparency) {
    struct Case {
        bool invert;
        // With inversion the expected value is 255 less the file's alpha: 255 gives 0, and 55
        // gives 200. Without it the value passes through unchanged.
        int file_alpha, toolkit_alpha;
    } cases[] = {{true, 255, 0}, {true, 55, 200}, {false, 255, 255}, {false, 55, 55}};
    for (const Case &c : cases) {
        ByteStream stream(one_pixel_tga(c.file_alpha));
        vgui::BitmapTGA bitmap(&stream, c.invert);
        ASSERT_TRUE(bitmap.isValid());
        int r, g, b, a;
        bitmap.getRGBA(0, 0, r, g, b, a);
        EXPECT_EQ(r, 10);
        EXPECT_EQ(a, c.toolkit_alpha) << "invert " << c.invert << " file alpha " << c.file_alpha;
    }
}

TEST(BitmapTGA, UndecodableDataGivesAnEmptyBitmap) {
    // Three bytes are fewer than the 18 of a TGA header, so decoding stops at its first step.
    ByteStream stream({1, 2, 3});
    vgui::BitmapTGA bitmap(&stream, true);
    int w, h;
    bitmap.getSize(w, h);
    EXPECT_FALSE(bitmap.isValid());
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    // A null stream must be accepted and give an invalid bitmap too.
    vgui::BitmapTGA no_stream(nullptr, true);
    EXPECT_FALSE(no_stream.isValid());
}

TEST(BitmapTGA, TextureIdIsAssignedWhenFirstPaintedThroughAnImagePanel) {
    ByteStream stream(one_pixel_tga(255));
    vgui::BitmapTGA bitmap(&stream, true);
    bitmap.setColor(vgui::Color(0, 0, 0, 255)); // an invisible holder still assigns it
    // Zero means that no id has been given out yet; loading the bitmap alone does not assign one.
    EXPECT_EQ(bitmap.getTextureId(), 0);
    vgui::ImagePanel holder(&bitmap);
    // The panel has taken its size from the one-pixel bitmap, so it has an area to paint.
    EXPECT_EQ(holder.getWide(), 1);
    vgui::RecordingSurface surface;
    holder.paintTree(surface);
    const int id = bitmap.getTextureId();
    EXPECT_NE(id, 0);
    holder.paintTree(surface);
    EXPECT_EQ(bitmap.getTextureId(), id); // kept, not reassigned
    auto calls = surface.callsOf(&holder);
    ASSERT_FALSE(calls.empty());
    // The holder's last recorded call has to carry the very id that the bitmap reports, which ties
    // the drawing to the texture.
    EXPECT_EQ(calls.back().texture_id, id);
    // The id must also lead to pixels in the application's texture table, not just be a nonzero
    // number.
    EXPECT_NE(vgui::App::getInstance()->getTextures().find(id), nullptr);
}

} // namespace
