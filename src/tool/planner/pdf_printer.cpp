/*
 * Looks up the PDF module's function table at run time and forwards the request to it; a null
 * result becomes a Failure that gives the install command and the HTML alternative.
 */
#include "tool/planner/pdf_printer.h"

#include "tool/module_entry.h"
#include "tool/tool_errors.h"

namespace qv {

std::string print_pdf(const Planner& planner, const PdfSettings& settings) {
    std::string why;
    const auto* printer =
        static_cast<const PdfPrinterModule*>(module_entry(kPdfPrinterFile, kPdfPrinterEntry, why));
    if (printer == nullptr)
        throw Failure{std::string("le planning en PDF demande le paquet ") + kPdfPrinterPackage +
                      ", qui n'est pas installé : installez-le (sudo apt install " +
                      kPdfPrinterPackage + "), ou demandez --format html"};
    return printer->planner_pdf(planner, settings);
}

}  // namespace qv
