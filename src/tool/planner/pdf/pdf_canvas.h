// Pages of a PDF drawn with cairo, their texts laid out by pango in fonts the
// file embeds, so that they can be selected and searched.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace qv {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

struct Box {
    double x = 0, y = 0, width = 0, height = 0;
};

struct FontStyle {
    const char* family = "DejaVu Sans";
    double size = 8;  // points
    bool bold = false;
};

enum class Align { left, centre, right };

struct Point {
    double x = 0, y = 0;
};

class PdfCanvas {
  public:
    // `title` goes into the document's information, `created` (AAAA-MM-JJThh:mm:ss)
    // is its date of creation.
    PdfCanvas(const std::string& title, const std::string& created);
    ~PdfCanvas();
    PdfCanvas(const PdfCanvas&) = delete;
    PdfCanvas& operator=(const PdfCanvas&) = delete;

    // Every page is drawn between these two; sizes in points. A page drawn
    // `scale` times larger is laid out in the sizes of the smaller one.
    void begin_page(double width, double height, double scale = 1);
    void end_page();

    void fill(const Box& box, const Rgb& colour);
    void frame(const Box& box, double line_width, const Rgb& colour);
    void fill_polygon(const std::vector<Point>& corners, const Rgb& colour);
    // Lines rising to the right every `step` points, clipped to the box.
    void hatch(const Box& box, double step, double line_width, const Rgb& colour);

    // One line of text from (x, y), its top, cut with "…" to `width`; true
    // when it had to be cut.
    bool text_line(const std::string& utf8, double x, double y, double width, const FontStyle& font,
                   Align align = Align::left, const Rgb& colour = {});
    // The height of one line of that font, and the width of a text on one line.
    double line_height(const FontStyle& font);
    double text_width(const std::string& utf8, const FontStyle& font);
    // A text wrapped to `width`: its height, drawn from (x, y) unless `measure_only`.
    double text_block(const std::string& utf8, double x, double y, double width,
                      const FontStyle& font, bool measure_only);

    // What the marks drawn in between are in the document's structure, for
    // a screen reader: "H1", "P"... Tags nest and close in order.
    void begin_tag(const char* name);
    void end_tag(const char* name);

    // A note shown on hover over the box of the current page, kept out of print.
    void note(const Box& box, const std::string& utf8);

    // The whole document; a Failure when cairo could not make it.
    std::string finish();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace qv
