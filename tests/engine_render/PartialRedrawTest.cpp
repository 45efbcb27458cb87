// The software screen redraws only around what changed, and the picture is the same
// as a full redraw's.
#include <gtest/gtest.h>

#include "TestFiles.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "platform/sdl/SdlGraphicsDevice.h"

using namespace engine;
using namespace rendertest;

TEST(PartialRedraw, SamePictureAsAFullRedrawWhileRedrawingLess) {
  TempDir art;
  Image bgImg = pattern(120, 200);
  art.writePng("bg.png", bgImg);
  Image ball = Image::filled(16, 16, 250, 200, 10, 255);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      if ((x - 8) * (x - 8) + (y - 8) * (y - 8) > 49) ball.pixels[std::size_t(y * 16 + x) * 4 + 3] = 60;
  art.writePng("ball.png", ball);

  auto run = [&](bool partial, std::vector<long>* redrawn) {
    auto dev = platform::createOffscreenGraphicsDevice(120, 200);
    auto* sdl = static_cast<platform::SdlGraphicsDevice*>(dev.get());
    sdl->setPartialRedraw(partial);
    Image out;
    {
      Director director(Size(120, 200), 1.0f);
      Resources res(art.str(), dev.get());
      auto scene = Node::create<Scene>();
      director.runWithScene(scene);
      FrameRenderer renderer(director, dev.get());
      auto bg = Sprite::create(res, "bg.png");
      bg->setAnchorPoint({0, 0});
      scene->addChild(bg);
      std::vector<std::shared_ptr<Sprite>> balls;
      for (int i = 0; i < 6; ++i) {
        auto b = Sprite::create(res, "ball.png");
        b->setPosition(15.0f + 18 * i, 40.0f + 20 * i);
        scene->addChild(b);
        balls.push_back(b);
      }
      for (int step = 0; step < 12; ++step) {
        balls[step % 6]->setPosition(balls[step % 6]->position() + Vec2(3.5f, -2.25f));
        balls[(step + 3) % 6]->setRotation(float(step * 17));
        balls[1]->setOpacity(std::uint8_t(255 - step * 10));
        director.stepFrame();
        if (redrawn) redrawn->push_back(sdl->lastRedrawnPixels());
      }
      dev->readPixels(0, out);
    }
    return out;
  };
  std::vector<long> redrawn;
  const Image partial = run(true, &redrawn);
  const Image full = run(false, nullptr);
  ASSERT_EQ(partial.pixels.size(), full.pixels.size());
  int worst = 0;
  for (std::size_t i = 0; i < full.pixels.size(); ++i) worst = std::max(worst, std::abs(int(partial.pixels[i]) - int(full.pixels[i])));
  EXPECT_LE(worst, 1);
  EXPECT_EQ(redrawn.front(), 120 * 200);   // the first frame is whole
  for (std::size_t i = 1; i < redrawn.size(); ++i) EXPECT_LT(redrawn[i], 120 * 200 / 2) << i;
}
