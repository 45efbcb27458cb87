// The window icon is cut from an atlas frame: the frame's own pixels, turned upright when
// the atlas stores it on its side, and nothing at all when any part is missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/sdl/ImageFile.h"
#include "platform/sdl/WindowIcon.h"

namespace {

namespace fs = std::filesystem;

std::string frameXml(const char* name, const char* rect, bool rotated)
{
    return std::string("<key>") + name + "</key><dict><key>frame</key><string>" + rect +
           "</string><key>offset</key><string>{0,0}</string><key>rotated</key>" +
           (rotated ? "<true/>" : "<false/>") + "<key>sourceSize</key><string>{2,3}</string></dict>";
}

TEST(WindowIcon, CutsTheFrameAndTurnsAStoredSidewaysFrameUpright)
{
    const fs::path dir = fs::temp_directory_path() / ("fizz-icon-" + std::to_string(::getpid()));
    fs::create_directories(dir / "common");
    // A 5 x 3 page: pixel (x, y) has red = 10 * x + y. "up" is 2 x 3 at (0, 0); "side" is the
    // same 2 x 3 picture stored turned, 3 wide and 2 tall, at (2, 0).
    engine::Image page = engine::Image::filled(5, 3, 0, 0, 0, 255);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) page.pixels[std::size_t(y * 5 + x) * 4] = std::uint8_t(10 * x + y);
    ASSERT_TRUE(platform::savePng(page, (dir / "common/a.png").string()));
    {
        std::ofstream plist(dir / "common/a.plist");
        plist << "<plist><dict><key>frames</key><dict>" << frameXml("up.png", "{{0,0},{2,3}}", false)
              << frameXml("side.png", "{{2,0},{2,3}}", true)
              << "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
                 "<key>textureFileName</key><string>a.png</string></dict></dict></plist>";
    }
    const engine::Image up = platform::loadIconFrame(dir.string(), {"common/a.plist", "up.png"});
    ASSERT_EQ(up.width, 2);
    ASSERT_EQ(up.height, 3);
    EXPECT_EQ(up.pixels[(2 * 2 + 1) * 4], 10 * 1 + 2); // (1, 2)

    const engine::Image side = platform::loadIconFrame(dir.string(), {"common/a.plist", "side.png"});
    ASSERT_EQ(side.width, 2);
    ASSERT_EQ(side.height, 3);
    // Upright (x, y) comes from stored (2 + (3 - 1 - y), x).
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(side.pixels[std::size_t(y * 2 + x) * 4], 10 * (2 + 2 - y) + x) << x << ',' << y;

    EXPECT_TRUE(platform::loadIconFrame(dir.string(), {"common/a.plist", "none.png"}).empty());
    EXPECT_TRUE(platform::loadIconFrame(dir.string(), {"common/missing.plist", "up.png"}).empty());
    EXPECT_FALSE(platform::setWindowIcon(nullptr, up));
    fs::remove_all(dir);
}

} // namespace
