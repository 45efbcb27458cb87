// Mock: places baked pictures the way the game does (y-up design points, anchors,
// scales), for the review screens.
#pragma once

#include "Paint.h"
#include "Registry.h"
#include "Review.h"

#include <cairo.h>

#include <cmath>
#include <string>

namespace baker {

struct Mock {
    cairo_t* cr;
    const Rendered& images;
    // y-up design points; k scales both axes unless sy is given
    void sprite(const std::string& name, double x, double y, double sx, double sy = -1, double ax = 0.5,
                double ay = 0.5, bool flipY = false, double rotDeg = 0) const
    {
        auto it = images.find(name);
        if (it == images.end()) return;
        if (sy < 0) sy = sx;
        double w = cairo_image_surface_get_width(it->second) / double(kContentScale);
        double h = cairo_image_surface_get_height(it->second) / double(kContentScale);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, -rotDeg * M_PI / 180);
        cairo_scale(cr, sx, flipY ? -sy : sy);
        cairo_translate(cr, -ax * w, -ay * h);
        cairo_translate(cr, 0, h);
        cairo_scale(cr, 1.0 / kContentScale, -1.0 / kContentScale);
        cairo_set_source_surface(cr, it->second, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    // Size of a picture in design points (0 x 0 when missing).
    double width(const std::string& name) const
    {
        auto it = images.find(name);
        return it == images.end() ? 0 : cairo_image_surface_get_width(it->second) / double(kContentScale);
    }
    double height(const std::string& name) const
    {
        auto it = images.find(name);
        return it == images.end() ? 0 : cairo_image_surface_get_height(it->second) / double(kContentScale);
    }
    void label(const std::string& s, double x, double y, double size, unsigned top, unsigned bottom) const
    {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, 1, -1);
        TextStyle st;
        st.face = Face::Round;
        st.size = size;
        st.top = Rgb::hex(top);
        st.bottom = Rgb::hex(bottom);
        st.outlineWidth = size * 0.065;
        text(cr, s, 0, 0, st);
        cairo_restore(cr);
    }
};

} // namespace baker
