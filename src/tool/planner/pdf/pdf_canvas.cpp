/*
 * Draws a PDF in memory: cairo hands its bytes to a string in Impl, and one pango layout, refilled
 * for each text, serves both to measure and to draw. Positions run from the page's top left, in
 * points multiplied by the scale given to begin_page. Drawing goes between begin_page and
 * end_page. Notes are only gathered on the way; finish, called last, closes the surface and has
 * with_notes add them to the bytes.
 */
#include "tool/planner/pdf/pdf_canvas.h"

#include <cairo-pdf.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <new>
#include <string_view>

#include "tool/planner/pdf/pdf_notes.h"
#include "tool/tool_errors.h"

namespace qv {
namespace {

// The closure is the address of Impl's bytes, so Impl has to stay in place as long as the surface
// lives; the unique_ptr sees to that.
cairo_status_t append_to_string(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

void set_colour(cairo_t* cr, const Rgb& c) {
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
}

}  // namespace

struct PdfCanvas::Impl {
    std::string bytes;
    std::vector<PdfNote> notes;
    int page = -1;  // the page being drawn, from 0
    // Kept for note(), whose boxes do not go through cairo and so must be scaled and turned over
    // by hand.
    double page_height = 0, scale = 1;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    PangoLayout* layout = nullptr;
    PangoFontDescription* font = nullptr;

    void use_font(const FontStyle& style) {
        pango_font_description_set_family(font, style.family);
        pango_font_description_set_weight(font,
                                          style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        // An absolute size is in the units of the page: 8 stays 8, where a size in points would
        // also be multiplied by the font map's resolution.
        pango_font_description_set_absolute_size(font, style.size * PANGO_SCALE);
        // The layout keeps its own copy of the description, so it has to be given again after each
        // change.
        pango_layout_set_font_description(layout, font);
    }

    // The layout holds the text in `width` points (negative: unbounded), one
    // line cut with "…" or wrapped at words, else at characters.
    void lay_out(std::string_view utf8, double width, const FontStyle& style,
                 PangoEllipsizeMode ellipsize, PangoAlignment align) {
        // The layout still holds the settings of the text before, so each of them is set anew.
        use_font(style);
        // Pango counts in 1/1024 of a unit: 100 points become 102400. With -1 there is no width to
        // cut, wrap or align to.
        pango_layout_set_width(layout, width < 0 ? -1 : static_cast<int>(width * PANGO_SCALE));
        pango_layout_set_ellipsize(layout, ellipsize);
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        pango_layout_set_alignment(layout, align);
        pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
    }

    // The height of the text last laid out, all its lines included.
    double height() const {
        int w = 0, h = 0;
        pango_layout_get_size(layout, &w, &h);
        return static_cast<double>(h) / PANGO_SCALE;
    }

    void show(double x, double y, const Rgb& colour = {}) {
        set_colour(cr, colour);
        cairo_move_to(cr, x, y);
        pango_cairo_show_layout(cr, layout);
    }
};

PdfCanvas::PdfCanvas(const std::string& title, const std::string& created)
    : impl_(std::make_unique<Impl>()) {
    Impl& i = *impl_;
    // The first page's size is set by begin_page.
    i.surface = cairo_pdf_surface_create_for_stream(append_to_string, &i.bytes, 595.28, 841.89);
    cairo_pdf_surface_set_metadata(i.surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_pdf_surface_set_metadata(i.surface, CAIRO_PDF_METADATA_CREATOR, "quovarin-outil");
    cairo_pdf_surface_set_metadata(i.surface, CAIRO_PDF_METADATA_CREATE_DATE, created.c_str());
    i.cr = cairo_create(i.surface);
    i.layout = pango_cairo_create_layout(i.cr);
    // Glyphs placed as the font draws them, not moved to a screen's pixels.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    PangoContext* context = pango_layout_get_context(i.layout);
    pango_cairo_context_set_font_options(context, options);
    // Pango has taken a copy of the options, so they can go.
    cairo_font_options_destroy(options);
    // Each glyph at its own advance: rounded to whole points, the letters and
    // word spaces of small type come out uneven.
    pango_context_set_round_glyph_positions(context, FALSE);
    // The context changed after the layout was made from it, and the layout has to be told to drop
    // what it worked out before.
    pango_layout_context_changed(i.layout);
    // A word broken over two lines gets no hyphen: a copy of the text gives
    // the event's text and nothing else.
    PangoAttrList* attributes = pango_attr_list_new();
    // The attribute covers a text of any length and stays on the layout when the text is replaced,
    // so once is enough.
    pango_attr_list_insert(attributes, pango_attr_insert_hyphens_new(FALSE));
    pango_layout_set_attributes(i.layout, attributes);
    pango_attr_list_unref(attributes);
    i.font = pango_font_description_new();
}

PdfCanvas::~PdfCanvas() {
    Impl& i = *impl_;
    pango_font_description_free(i.font);
    g_object_unref(i.layout);
    cairo_destroy(i.cr);
    // When finish() was not called, letting go of the surface finishes it and still writes to
    // bytes; the string is there, as impl_ is destroyed only after this body.
    cairo_surface_destroy(i.surface);
}

void PdfCanvas::begin_page(double width, double height, double scale) {
    Impl& i = *impl_;
    // Cairo wants the size before anything is drawn on the page. It is that of the real sheet, not
    // of the smaller page drawn `scale` times larger.
    cairo_pdf_surface_set_size(i.surface, width, height);
    ++i.page;
    i.page_height = height;
    i.scale = scale;
    // Undone by end_page: without this pair the scale of each page would multiply that of the one
    // before.
    cairo_save(i.cr);
    cairo_scale(i.cr, scale, scale);
}

void PdfCanvas::end_page() {
    cairo_restore(impl_->cr);
    cairo_show_page(impl_->cr);
}

void PdfCanvas::fill(const Box& box, const Rgb& colour) {
    cairo_t* cr = impl_->cr;
    set_colour(cr, colour);
    cairo_rectangle(cr, box.x, box.y, box.width, box.height);
    cairo_fill(cr);
}

// The line is centred on the box's edge: a width of 2 puts one point inside and one outside.
void PdfCanvas::frame(const Box& box, double line_width, const Rgb& colour) {
    cairo_t* cr = impl_->cr;
    set_colour(cr, colour);
    cairo_set_line_width(cr, line_width);
    cairo_rectangle(cr, box.x, box.y, box.width, box.height);
    cairo_stroke(cr);
}

void PdfCanvas::fill_polygon(const std::vector<Point>& corners, const Rgb& colour) {
    cairo_t* cr = impl_->cr;
    set_colour(cr, colour);
    // The first line_to opens the path as a move_to would, as long as there is no current point;
    // the fill that draw_state_band makes just before leaves none.
    for (const Point& p : corners) cairo_line_to(cr, p.x, p.y);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void PdfCanvas::hatch(const Box& box, double step, double line_width, const Rgb& colour) {
    cairo_t* cr = impl_->cr;
    // A clip can only be narrowed, so the restore below is what frees the next drawings from it.
    cairo_save(cr);
    cairo_rectangle(cr, box.x, box.y, box.width, box.height);
    cairo_clip(cr);
    set_colour(cr, colour);
    cairo_set_line_width(cr, line_width);
    // Each line climbs at 45 degrees from the bottom edge to the top one, `d` being where it ends.
    // Running on to width + height covers the lower right corner: a box of 16 by 7 with a step of
    // 2.4 gets ten lines, at 1.2 to 22.8. The step must be above 0 for the loop to end.
    for (double d = step / 2; d < box.width + box.height; d += step) {
        cairo_move_to(cr, box.x + d - box.height, box.y + box.height);
        cairo_line_to(cr, box.x + d, box.y);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

bool PdfCanvas::text_line(const std::string& utf8, double x, double y, double width,
                          const FontStyle& font, Align align, const Rgb& colour) {
    impl_->lay_out(utf8, width, font, PANGO_ELLIPSIZE_END,
                   align == Align::centre  ? PANGO_ALIGN_CENTER
                   : align == Align::right ? PANGO_ALIGN_RIGHT
                                           : PANGO_ALIGN_LEFT);
    impl_->show(x, y, colour);
    // False for a negative width, which cuts nothing.
    return pango_layout_is_ellipsized(impl_->layout);
}

double PdfCanvas::line_height(const FontStyle& font) {
    impl_->lay_out("Ag", -1, font, PANGO_ELLIPSIZE_NONE, PANGO_ALIGN_LEFT);
    return impl_->height();
}

// Like line_height, it replaces the text in the shared layout: a measure cannot come between
// lay_out and show.
double PdfCanvas::text_width(const std::string& utf8, const FontStyle& font) {
    impl_->lay_out(utf8, -1, font, PANGO_ELLIPSIZE_NONE, PANGO_ALIGN_LEFT);
    int w = 0, h = 0;
    pango_layout_get_size(impl_->layout, &w, &h);
    return static_cast<double>(w) / PANGO_SCALE;
}

void PdfCanvas::begin_tag(const char* name) {
    cairo_tag_begin(impl_->cr, name, "");
}

void PdfCanvas::end_tag(const char* name) {
    cairo_tag_end(impl_->cr, name);
}

void PdfCanvas::note(const Box& box, const std::string& utf8) {
    Impl& i = *impl_;
    // PDF places it from the page's bottom left, in the page's own points.
    const double s = i.scale;
    // The lower left corner, then the upper right: on a page 800 high at scale 1, a box at y 100
    // and 20 high goes from 680 to 700.
    i.notes.push_back({i.page, box.x * s, i.page_height - (box.y + box.height) * s,
                       (box.x + box.width) * s, i.page_height - box.y * s, utf8});
}

double PdfCanvas::text_block(const std::string& utf8, double x, double y, double width,
                             const FontStyle& font, bool measure_only) {
    impl_->lay_out(utf8, width, font, PANGO_ELLIPSIZE_NONE, PANGO_ALIGN_LEFT);
    if (!measure_only) impl_->show(x, y);
    // Measured on the same layout as the drawing, so a first call with `measure_only` tells the
    // height that the second will take.
    return impl_->height();
}

std::string PdfCanvas::finish() {
    Impl& i = *impl_;
    // Cairo writes the end of the document only now, so the status is read after this and the
    // bytes are complete only from here on.
    cairo_surface_finish(i.surface);
    const cairo_status_t status = cairo_surface_status(i.surface);
    if (status == CAIRO_STATUS_NO_MEMORY) throw std::bad_alloc();
    if (status != CAIRO_STATUS_SUCCESS)
        throw Failure{"création du PDF impossible (erreur " + std::to_string(status) +
                      " de cairo)"};
    return with_notes(i.bytes, i.notes);
}

}  // namespace qv
