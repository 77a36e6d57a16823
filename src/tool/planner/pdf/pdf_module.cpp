// The PDF printer module's one visible symbol, looked up by the program once
// it has loaded the module.
#include "tool/planner/pdf/planner_pdf.h"
#include "tool/planner/pdf_printer.h"

extern "C"
    [[gnu::visibility("default")]] const qv::PdfPrinterModule qv_pdf_printer{qv::planner_pdf};
