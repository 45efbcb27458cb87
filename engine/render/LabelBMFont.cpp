/*
 * Turns a string into one textured quad for each visible glyph. The text is decoded to code points
 * and laid out in page pixels with y down; each line is then shifted for alignment, and the result
 * is flipped to y up and divided by the font's scale. Layout runs when the text or the alignment
 * is set, so the font has to be in place before the first text. Drawing only reads the stored
 * glyphs.
 */
#include "engine/render/LabelBMFont.h"

#include <algorithm>

#include "engine/render/QuadHelpers.h"
#include "engine/render/Resources.h"

namespace engine {

namespace {
// Decodes UTF-8 (invalid bytes are taken as Latin-1 so nothing is lost silently).
std::vector<unsigned> codePoints(const std::string& s)
{
    std::vector<unsigned> out;
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The number of continuation bytes the lead byte announces: 0 for ASCII, -1 for a byte
        // that cannot start a sequence.
        int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (n <= 0) {
            out.push_back(c);
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte. For 0xC3 0xA9, n is 1, the mask 0x1f leaves 3,
        // and (3 << 6) | 0x29 gives 233.
        unsigned cp = c & (0x3f >> n);
        bool ok = true;
        for (int k = 1; k <= n; ++k) {
            if (i + std::size_t(k) >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xc0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
        }
        // Only the lead byte is consumed, so the bytes after it are examined afresh.
        if (!ok) {
            out.push_back(c);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += std::size_t(n) + 1;
    }
    return out;
}
} // namespace

LabelBMFont::LabelBMFont() { setAnchorPoint({0.5f, 0.5f}); }

std::shared_ptr<LabelBMFont> LabelBMFont::create(Resources& resources, const std::string& text,
                                                 const std::string& fntFile, TextAlign align)
{
    auto l = Node::create<LabelBMFont>();
    l->font_ = resources.bitmapFont(fntFile);
    l->align_ = align;
    l->setString(text);
    return l;
}

void LabelBMFont::setString(const std::string& text)
{
    // An empty result is laid out again even for the same text, so a new label given "" still gets
    // the height of one line.
    if (text == text_ && !glyphs_.empty()) return;
    text_ = text;
    layout();
}

void LabelBMFont::setAlignment(TextAlign a)
{
    align_ = a;
    layout();
}

void LabelBMFont::layout()
{
    glyphs_.clear();
    if (!font_ || font_->data.lineHeight <= 0) {
        setContentSize({});
        return;
    }
    const BMFontData& d = font_->data;
    const float s = font_->scale;
    const auto cps = codePoints(text_);
    // Lay out in page pixels with y down from the top of the first line, then convert.
    struct Line {
        // A half-open range of indexes into out. It counts quads, not characters, as blanks make
        // no quad.
        std::size_t first, last;
        float width;
    };
    std::vector<Line> lines;
    std::vector<Glyph> out;
    float penX = 0, maxW = 0;
    int lineNo = 0;
    std::size_t lineStart = 0;
    unsigned prev = 0;
    for (unsigned cp : cps) {
        if (cp == '\n') {
            lines.push_back({lineStart, out.size(), penX});
            maxW = std::max(maxW, penX);
            penX = 0;
            ++lineNo;
            lineStart = out.size();
            // 0 means no previous character, so no kerning is applied across a line break.
            prev = 0;
            continue;
        }
        const BMGlyph* g = d.glyph(cp);
        if (!g) continue;
        if (prev) penX += float(d.kern(prev, cp));
        prev = cp;
        // A glyph without an area, such as a space, makes no quad but still advances the pen
        // below.
        if (g->width > 0 && g->height > 0) {
            Glyph q;
            q.x0 = penX + g->xOffset;
            q.x1 = q.x0 + g->width;
            q.y0 = float(lineNo) * float(d.lineHeight) + float(g->yOffset); // top, y down
            q.y1 = q.y0 + g->height;                                        // bottom, y down
            q.u0 = float(g->x);
            q.v0 = float(g->y);
            q.u1 = float(g->x) + float(g->width);
            q.v1 = float(g->y) + float(g->height);
            q.page = g->page;
            out.push_back(q);
        }
        penX += float(g->xAdvance);
    }
    // The last line has no '\n' to close it. Empty text also ends here, as one line of width 0.
    lines.push_back({lineStart, out.size(), penX});
    maxW = std::max(maxW, penX);
    const float totalH = (float(lineNo) + 1) * float(d.lineHeight);
    for (const Line& l : lines) {
        // With a widest line of 100 and a line of 60, centring shifts by 20 and right alignment by
        // 40.
        const float shift = align_ == TextAlign::Center  ? (maxW - l.width) * 0.5f
                            : align_ == TextAlign::Right ? maxW - l.width
                                                         : 0;
        for (std::size_t i = l.first; i < l.last; ++i) {
            out[i].x0 += shift;
            out[i].x1 += shift;
        }
    }
    for (Glyph& q : out) {
        Glyph p = q;
        p.x0 = q.x0 / s;
        p.x1 = q.x1 / s;
        // Flipping swaps the edges: with totalH 40, scale 2 and a glyph from 5 to 17 down, the
        // bottom is 11.5 and the top 17.5.
        p.y0 = (totalH - q.y1) / s; // bottom, y up
        p.y1 = (totalH - q.y0) / s; // top, y up
        glyphs_.push_back(p);
    }
    setContentSize({maxW / s, totalH / s});
}

void LabelBMFont::draw(const VisitContext& ctx)
{
    if (!font_ || !font_->valid() || glyphs_.empty()) return;
    const DrawColor c = quads::tint(color(), drawOpacity(ctx));
    for (const Glyph& g : glyphs_) {
        // The cast makes a negative page huge, so this one test rejects both ends of the range.
        if (std::size_t(g.page) >= font_->pages.size() || !font_->pages[std::size_t(g.page)]->valid())
            continue;
        DrawCommand q;
        const Texture& page = *font_->pages[std::size_t(g.page)];
        const float k = page.uvScale();
        q.texture = page.id();
        q.v[0].u = g.u0 * k;
        q.v[0].v = g.v1 * k;
        q.v[1].u = g.u1 * k;
        q.v[1].v = g.v1 * k;
        q.v[2].u = g.u1 * k;
        q.v[2].v = g.v0 * k;
        q.v[3].u = g.u0 * k;
        q.v[3].v = g.v0 * k;
        quads::place(q, ctx.world, g.x0, g.y0, g.x1, g.y1);
        q.color = c;
        q.blend = blend_;
        q.source = this;
        ctx.list.addQuad(q);
    }
}

} // namespace engine
