// Widgets: the pieces several families draw alike (text styles, panels and buttons, the
// coin, winter decorations, pines and cottages), so menus, map and dialogs share one look.
#pragma once

#include "Paint.h"

namespace baker {

TextStyle style(Face f, double size, unsigned top, unsigned bottom, double outline,
                unsigned outlineColour = 0x2b1d2e);
// A large panel: gradient, rim line, faint snowflakes and a snow cap along the top.
void dialogPanel(cairo_t* cr, double w, double h, unsigned top, unsigned bottom, unsigned rim);
// A rounded button filling (w, h) with a drop shadow and a gloss band.
// `corner`: the corners' radius over the button's height.
void roundButton(cairo_t* cr, double w, double h, unsigned top, unsigned bottom, bool pressed = false,
                 double corner = 0.3);
// A round button's disc of radius r centred at (c, h / 2 - 1) in a picture h high: a drop
// shadow below it, then the gradient under an ink outline. The path is left empty.
void roundDisc(cairo_t* cr, double c, double h, double r, unsigned top, unsigned bottom);
void coinIcon(cairo_t* cr, double cx, double cy, double r);
void pineBranch(cairo_t* cr, double x0, double y0, double x1, double y1, double size);
void bauble(cairo_t* cr, double cx, double cy, double r, unsigned colour);
void holly(cairo_t* cr, double cx, double cy, double s);
// A snow drift filling the lower part of (w, h).
void snowDrift(cairo_t* cr, double w, double h);
void pine(cairo_t* cr, double x, double base, double h, const Rgb& c, bool snowy);
void cottage(cairo_t* cr, double x, double base, double s);

} // namespace baker
