// The PDF printer is a module of its own (cairo, pango and the many libraries
// under them), in a package of its own, loaded only when a PDF is asked for.
#pragma once

#include <string>

#include "tool/planner/planner_days.h"

namespace qv {

struct PdfSettings {
    PaperSize paper = PaperSize::a4;
    std::string created;  // AAAA-MM-JJThh:mm:ss[Z]; empty: the day the planning is made
};

// What the module hands the program under the name kPdfPrinterEntry.
struct PdfPrinterModule {
    std::string (*planner_pdf)(const Planner& planner, const PdfSettings& settings);
};

inline constexpr const char* kPdfPrinterFile = "quovarines-pdf.so";
inline constexpr const char* kPdfPrinterEntry = "qv_pdf_printer";
inline constexpr const char* kPdfPrinterPackage = "quovarines-pdf";

// The planning as a PDF; a Failure naming the package to install when the
// module is not there.
std::string print_pdf(const Planner& planner, const PdfSettings& settings);

}  // namespace qv
