#include "Review.h"

#include "Atlas.h"
#include "Paint.h"

#include <algorithm>
#include <cmath>

namespace baker {

void writeContactSheet(const Registry& reg, const Rendered& images, const std::filesystem::path& file) {
  // Cells of 200 x 200 pixels (100 points), pictures shrunk to fit, name underneath.
  const int cell = 200, label = 28, cols = 12;
  int n = int(reg.drawings().size());
  int rows = (n + cols - 1) / cols;
  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cols * cell, rows * (cell + label));
  cairo_t* cr = cairo_create(sheet);
  cairo_set_source_rgb(cr, 0.32, 0.36, 0.48);
  cairo_paint(cr);
  int i = 0;
  for (const Drawing& d : reg.drawings()) {
    int cx = (i % cols) * cell, cy = (i / cols) * (cell + label);
    ++i;
    // checker behind each picture shows transparency
    for (int yy = 0; yy < cell; yy += 20)
      for (int xx = 0; xx < cell; xx += 20) {
        bool dark = ((xx + yy) / 20) % 2;
        cairo_set_source_rgb(cr, dark ? 0.42 : 0.5, dark ? 0.46 : 0.54, dark ? 0.58 : 0.66);
        cairo_rectangle(cr, cx + xx, cy + yy, 20, 20);
        cairo_fill(cr);
      }
    auto it = images.find(d.name);
    if (it == images.end()) continue;
    cairo_surface_t* img = it->second;
    double w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
    double k = std::min(1.0, std::min((cell - 8) / w, (cell - 8) / h));
    cairo_save(cr);
    cairo_translate(cr, cx + (cell - w * k) / 2, cy + (cell - h * k) / 2);
    cairo_scale(cr, k, k);
    cairo_set_source_surface(cr, img, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_save(cr);
    useFace(cr, Face::Sans, 11);
    cairo_set_source_rgb(cr, 1, 1, 1);
    std::string name = d.name;
    auto slash = name.rfind('/');
    if (slash != std::string::npos) name = name.substr(slash + 1);
    cairo_text_extents_t e;
    cairo_text_extents(cr, name.c_str(), &e);
    double tk = e.width > cell - 6 ? (cell - 6) / e.width : 1.0;
    cairo_move_to(cr, cx + 3, cy + cell + 18);
    cairo_scale(cr, tk, 1);
    cairo_show_text(cr, name.c_str());
    cairo_restore(cr);
  }
  cairo_destroy(cr);
  writePng(sheet, file);
  cairo_surface_destroy(sheet);
}

}  // namespace baker
