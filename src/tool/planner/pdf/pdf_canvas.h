// Pages of a PDF drawn with cairo, their texts laid out by pango in fonts the
// file embeds, so that they can be selected and searched.
#pragma once

#include <memory>
#include <string>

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

class PdfCanvas {
  public:
    // `title` goes into the document's information.
    explicit PdfCanvas(const std::string& title);
    ~PdfCanvas();
    PdfCanvas(const PdfCanvas&) = delete;
    PdfCanvas& operator=(const PdfCanvas&) = delete;

    // Every page is drawn between these two; sizes in points.
    void begin_page(double width, double height);
    void end_page();

    void fill(const Box& box, const Rgb& colour);
    void frame(const Box& box, double line_width, const Rgb& colour);

    // One line of text from (x, y), its top, cut with "…" to `width`.
    void text_line(const std::string& utf8, double x, double y, double width, const FontStyle& font,
                   Align align = Align::left);
    // The height of one line of that font.
    double line_height(const FontStyle& font);
    // A text wrapped to `width`: its height, drawn from (x, y) unless `measure_only`.
    double text_block(const std::string& utf8, double x, double y, double width,
                      const FontStyle& font, bool measure_only);

    // The whole document; a Failure when cairo could not make it.
    std::string finish();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace qv
