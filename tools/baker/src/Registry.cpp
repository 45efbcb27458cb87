/*
 * Keeps the baker's drawings in registration order and turns one into pixels or paints it inside
 * another. add fills a vector plus a name-to-position map, find goes through that map, and
 * drawInto relies on find, so a drawing must be registered before it can be reused.
 */
#include "Registry.h"

#include "Sizes.h"

#include <cmath>
#include <stdexcept>

namespace baker {

const std::vector<AtlasDef>& atlases()
{
    static const std::vector<AtlasDef> defs = {
        {"common1", true},    {"character", false}, {"common2", false}, {"button", false},
        {"animation1", true}, {"bubble", false},    {"top", true},
    };
    return defs;
}

void Registry::add(const std::string& name, const std::string& atlas, DrawFn fn)
{
    if (index_.count(name)) throw std::runtime_error("drawing registered twice: " + name);
    Size s = sizeOf(name);
    index_[name] = drawings_.size();
    drawings_.push_back({name, atlas, s.w, s.h, std::move(fn)});
}

// The pointer aims into the drawings_ vector, so a later add may reallocate and leave it dangling.
const Drawing* Registry::find(const std::string& name) const
{
    auto it = index_.find(name);
    return it == index_.end() ? nullptr : &drawings_[it->second];
}

cairo_surface_t* render(const Drawing& d)
{
    // Rounding up keeps a fractional edge: 22.3 points become 44.6, then 45 pixels.
    int pw = int(std::ceil(d.w * kContentScale)), ph = int(std::ceil(d.h * kContentScale));
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
    cairo_t* cr = cairo_create(s);
    cairo_scale(cr, kContentScale, kContentScale);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    d.draw(cr, d.w, d.h);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    return s;
}

void drawInto(cairo_t* cr, const Registry& reg, const std::string& name)
{
    const Drawing* d = reg.find(name);
    if (!d) throw std::runtime_error("no drawing named " + name);
    cairo_save(cr);
    d->draw(cr, d->w, d->h);
    cairo_restore(cr);
}

} // namespace baker
