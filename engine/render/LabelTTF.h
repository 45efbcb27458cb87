#pragma once
// A text in a TrueType font, rasterised by the graphics device (SDL_ttf) at
// font size × the window's pixel ratio and drawn scaled down, so it stays crisp.
// With a dimensions box the text wraps at its width and is aligned inside it
// horizontally and vertically; without one the label is as large as its text.
// The texture is made again only when the text (or font, size, box) changes.
#include <memory>
#include <string>

#include "engine/render/BlendFunc.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

class Resources;

enum class VerticalAlign : std::uint8_t { Top, Center, Bottom };

class LabelTTF : public Node {
public:
    LabelTTF();
    static std::shared_ptr<LabelTTF> create(Resources& resources, const std::string& text,
                                            const std::string& fontName, float fontSize, Size dimensions = {},
                                            TextAlign hAlign = TextAlign::Center,
                                            VerticalAlign vAlign = VerticalAlign::Top);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontName(const std::string& name);
    void setFontSize(float size);
    float fontSize() const { return fontSize_; }
    void setDimensions(Size d);
    Size dimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextAlign a);
    void setVerticalAlignment(VerticalAlign a);
    void setBlendFunc(BlendFunc b) { blend_ = b; }
    // A dark rim of `width` points round every glyph, so light text reads over any
    // background; the text keeps its place and size, the rim lies outside it (0 = none).
    // The label's colour tints the text and the rim alike.
    void setOutline(Color3B color, float width);
    float outlineWidth() const { return outlineWidth_; }

    // How often the text was rasterised (tests check it is not redone needlessly).
    unsigned renderCount() const { return renders_; }
    const TexturePtr& texture() const { return texture_; }

    void draw(const VisitContext& ctx) override;

private:
    void rerender();

    Resources* resources_ = nullptr;
    std::string text_, fontName_, fontPath_;
    float fontSize_ = 12;
    Size dimensions_;
    TextAlign hAlign_ = TextAlign::Center;
    VerticalAlign vAlign_ = VerticalAlign::Top;
    BlendFunc blend_ = BlendFunc::normal();
    TexturePtr texture_;
    Color3B outlineColor_;
    float outlineWidth_ = 0;
    int outlinePixels_ = 0; // the rim round the texture's text, in texture pixels
    Size textSize_;         // of the rasterised text without its rim, in points
    float ratio_ = 1;
    unsigned renders_ = 0;
    // The last text rasterised, with what it was drawn with and its texture: a label that
    // goes back to it takes that texture again (a score label shows "10" time after time,
    // blank in between).
    struct Drawn {
        TextRequest request;
        GraphicsDevice* device = nullptr;
        int outlinePixels = 0;
        Color3B outlineColor;
        float ratio = 0;
        TexturePtr texture;
        Size textSize;
        bool same(const TextRequest& r, const GraphicsDevice* d, int pixels, Color3B colour, float k) const
        {
            return texture && d == device && r.text == request.text && r.pixelSize == request.pixelSize &&
                   r.wrapWidth == request.wrapWidth && r.align == request.align &&
                   r.fontPath == request.fontPath && pixels == outlinePixels &&
                   (pixels == 0 || colour == outlineColor) && k == ratio;
        }
    };
    Drawn last_;
};

} // namespace engine
