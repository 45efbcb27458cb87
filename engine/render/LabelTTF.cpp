/*
 * Keeps a text as a single rasterised texture and draws it as one quad. Setters that affect the
 * raster return early on an unchanged value and otherwise call rerender, which reuses the last
 * texture if the request matches it or asks the device for a new one, then sets the content size.
 * Drawing crops and places that texture. Sizes are held in points and multiplied by the pixel
 * ratio where texels are needed.
 */
#include "engine/render/LabelTTF.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/QuadHelpers.h"
#include "engine/render/Resources.h"

namespace engine {

LabelTTF::LabelTTF() { setAnchorPoint({0.5f, 0.5f}); }

std::shared_ptr<LabelTTF> LabelTTF::create(Resources& resources, const std::string& text,
                                           const std::string& fontName, float fontSize, Size dimensions,
                                           TextAlign hAlign, VerticalAlign vAlign)
{
    auto l = Node::create<LabelTTF>();
    // Kept as a plain pointer and used again by later setters, so the resources must outlive the
    // label. The fields are filled directly here so that the text is rasterised once, not once for
    // each setter.
    l->resources_ = &resources;
    l->fontName_ = fontName;
    l->fontPath_ = resources.trueTypePath(fontName);
    l->fontSize_ = fontSize;
    l->dimensions_ = dimensions;
    l->hAlign_ = hAlign;
    l->vAlign_ = vAlign;
    l->text_ = text;
    l->rerender();
    return l;
}

void LabelTTF::setString(const std::string& text)
{
    if (text == text_) return;
    text_ = text;
    rerender();
}

void LabelTTF::setFontName(const std::string& name)
{
    if (name == fontName_ || !resources_) return;
    fontName_ = name;
    fontPath_ = resources_->trueTypePath(name);
    rerender();
}

void LabelTTF::setFontSize(float size)
{
    if (size == fontSize_) return;
    fontSize_ = size;
    rerender();
}

void LabelTTF::setDimensions(Size d)
{
    if (d == dimensions_) return;
    dimensions_ = d;
    rerender();
}

void LabelTTF::setHorizontalAlignment(TextAlign a)
{
    if (a == hAlign_) return;
    hAlign_ = a;
    rerender();
}

// Read afresh at each draw and not part of the text request, so no new texture is needed.
void LabelTTF::setVerticalAlignment(VerticalAlign a) { vAlign_ = a; }

void LabelTTF::setOutline(Color3B color, float width)
{
    width = std::max(0.0f, width);
    // With no outline before or after, a different colour changes nothing visible.
    if (width == outlineWidth_ && (width == 0 || color == outlineColor_)) return;
    outlineColor_ = color;
    outlineWidth_ = width;
    rerender();
}

void LabelTTF::rerender()
{
    // Dropped first, so blank text or a failed raster leaves nothing to draw. last_ still holds
    // its own reference, which lets the texture come back later.
    texture_.reset();
    textSize_ = {};
    outlinePixels_ = 0;
    GraphicsDevice* dev = resources_ ? resources_->device() : nullptr;
    ratio_ = resources_ ? resources_->pixelRatio() : 1.0f;
    if (dev && !text_.empty()) {
        TextRequest req;
        req.fontPath = fontPath_;
        req.pixelSize = std::max(1, int(std::lround(fontSize_ * ratio_)));
        req.text = text_;
        req.wrapWidth = dimensions_.width > 0 ? int(std::lround(dimensions_.width * ratio_)) : 0;
        req.align = hAlign_;
        // Any positive width gives at least one pixel: 0.2 points at ratio 2 rounds to 0 and is
        // raised to 1. It is worked out before the lookup because it is part of the match.
        const int rim = outlineWidth_ > 0 ? std::max(1, int(std::lround(outlineWidth_ * ratio_))) : 0;
        // Blank text never gets here and leaves last_ alone, so "10", "", "10" is rasterised once.
        if (last_.same(req, dev, rim, outlineColor_, ratio_)) {
            texture_ = last_.texture;
            textSize_ = last_.textSize;
            outlinePixels_ = rim;
            setContentSize(dimensions_.width > 0 && dimensions_.height > 0 ? dimensions_ : textSize_);
            return;
        }
        std::string error;
        Image img = dev->rasterizeText(req, error);
        ++renders_;
        if (img.empty()) {
            if (!error.empty())
                log("LabelTTF: cannot render text in %s: %s", fontName_.c_str(), error.c_str());
        } else {
            // Measured before the outline enlarges the image. At ratio 2, 80 pixels are 40 points;
            // a rim of 3 makes the image 86 wide, but the text size stays 40.
            textSize_ = {img.width / ratio_, img.height / ratio_};
            if (outlineWidth_ > 0) {
                outlinePixels_ = std::max(1, int(std::lround(outlineWidth_ * ratio_)));
                img = outlinedText(img, outlinePixels_, outlineColor_.r, outlineColor_.g, outlineColor_.b);
            }
            TextureId id = dev->createTexture(img);
            texture_ = std::make_shared<Texture>("label:" + fontName_, id ? dev : nullptr, id, img.width,
                                                 img.height, ratio_);
            // The request is moved from here, so it must not be read afterwards. Just one earlier
            // result is kept.
            last_ = {std::move(req), dev, outlinePixels_, outlineColor_, ratio_, texture_, textSize_};
        }
    } else if (!text_.empty()) {
        // No device (tests without drawing): an estimate, so layout code still sees a size.
        std::size_t lines = 1 + std::size_t(std::count(text_.begin(), text_.end(), '\n'));
        // Counts characters, not bytes, by skipping UTF-8 continuation bytes.
        std::size_t longest = 0, cur = 0;
        for (char c : text_) {
            if (c == '\n') {
                longest = std::max(longest, cur);
                cur = 0;
            } else if ((static_cast<unsigned char>(c) & 0xc0) != 0x80) ++cur;
        }
        longest = std::max(longest, cur);
        // For "ab\ncde" at size 20, the longest line has 3 characters and there are 2 lines,
        // giving 33 by 48.
        textSize_ = {0.55f * fontSize_ * float(longest), 1.2f * fontSize_ * float(lines)};
    }
    // The box sets the size only if both its sides are positive; a width alone wraps the text but
    // leaves the measured size.
    setContentSize(dimensions_.width > 0 && dimensions_.height > 0 ? dimensions_ : textSize_);
}

void LabelTTF::draw(const VisitContext& ctx)
{
    if (!texture_ || !texture_->valid()) return;
    const Size box = contentSize();
    float tw = textSize_.width, th = textSize_.height;
    // The texture holds the text with its rim (pad pixels wide) round it.
    const float padPx = float(outlinePixels_), pad = padPx / ratio_;
    float u0 = 0, u1 = float(texture_->pixelsWide()), v0 = 0, v1 = float(texture_->pixelsHigh());
    float padX = pad, padY = pad;
    // Text taller or wider than the box is cut at the box (its rim too).
    if (dimensions_.height > 0 && th > box.height) {
        // Starts below the upper rim and keeps the top of the text. With ratio 2, a rim of 3 and a
        // box 20 high, rows 3 to 43 are shown.
        v0 = padPx;
        v1 = padPx + box.height * ratio_;
        th = box.height;
        padY = 0;
    }
    if (dimensions_.width > 0 && tw > box.width) {
        // Keeps the left part of the text, whatever the alignment.
        u0 = padPx;
        u1 = padPx + box.width * ratio_;
        tw = box.width;
        padX = 0;
    }
    float x0 = 0;
    if (dimensions_.width > 0)
        x0 = hAlign_ == TextAlign::Center  ? (box.width - tw) * 0.5f
             : hAlign_ == TextAlign::Right ? box.width - tw
                                           : 0;
    float y0 = 0;
    // y points up, so the top alignment has the largest offset.
    if (dimensions_.height > 0)
        y0 = vAlign_ == VerticalAlign::Top      ? box.height - th
             : vAlign_ == VerticalAlign::Center ? (box.height - th) * 0.5f
                                                : 0;
    DrawCommand q;
    q.texture = texture_->id();
    q.v[0].u = u0;
    q.v[0].v = v1;
    q.v[1].u = u1;
    q.v[1].v = v1;
    q.v[2].u = u1;
    q.v[2].v = v0;
    q.v[3].u = u0;
    q.v[3].v = v0;
    // The quad grows outwards by the padding, so the text itself stays where it would be without a
    // rim.
    quads::place(q, ctx.world, x0 - padX, y0 - padY, x0 + tw + padX, y0 + th + padY);
    q.color = quads::tint(color(), drawOpacity(ctx));
    q.blend = blend_;
    q.source = this;
    ctx.list.addQuad(q);
}

} // namespace engine
