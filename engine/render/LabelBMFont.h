#pragma once
// A text in a bitmap font (AngelCode ".fnt" with its page images). Characters the
// font lacks are skipped. '\n' starts a new line; lines are aligned left, centred or
// right within the widest line. Anchor (0.5, 0.5) by default, like a sprite.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/BMFont.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/scene/Node.h"

namespace engine {

class Resources;

class LabelBMFont : public Node {
public:
    LabelBMFont();
    static std::shared_ptr<LabelBMFont> create(Resources& resources, const std::string& text,
                                               const std::string& fntFile, TextAlign align = TextAlign::Left);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setAlignment(TextAlign a);
    const BMFontPtr& font() const { return font_; }
    void setBlendFunc(BlendFunc b) { blend_ = b; }

    void draw(const VisitContext& ctx) override;

    struct Glyph {
        float x0, y0, x1, y1; // in the label's space (points)
        float u0, v0, u1, v1; // page pixels
        int page;
    };
    const std::vector<Glyph>& glyphs() const { return glyphs_; }

private:
    void layout();

    BMFontPtr font_;
    std::string text_;
    TextAlign align_ = TextAlign::Left;
    BlendFunc blend_ = BlendFunc::normal();
    std::vector<Glyph> glyphs_;
};

} // namespace engine
