/*
 * Adds the notes and the document language through qpdf: the bytes are parsed into objects, the
 * catalogue and the pages are changed in memory, and the whole document is written out again. The
 * notes share one empty appearance. Errors from qpdf and from the page lookup leave as a Failure,
 * except for a lack of memory.
 */
#include "tool/planner/pdf_notes.h"

// qpdf's own smart pointers are not used: its headers then declare none.
#define POINTERHOLDER_TRANSITION 4
#include <new>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <stdexcept>

#include "tool/tool_errors.h"

namespace qv {
namespace {

// An appearance of nothing: the note is shown on hover, the page stays as
// drawn, on screen and on paper.
QPDFObjectHandle empty_appearance(QPDF& pdf) {
    QPDFObjectHandle form = QPDFObjectHandle::newStream(&pdf, "");
    QPDFObjectHandle dict = form.getDict();
    dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
    dict.replaceKey("/BBox", QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(0, 0, 1, 1)));
    return form;
}

QPDFObjectHandle annotation(QPDF& pdf, const PdfNote& note, QPDFObjectHandle appearance) {
    QPDFObjectHandle a = QPDFObjectHandle::newDictionary();
    a.replaceKey("/Type", QPDFObjectHandle::newName("/Annot"));
    a.replaceKey("/Subtype", QPDFObjectHandle::newName("/Text"));
    a.replaceKey("/Rect", QPDFObjectHandle::newArray(
                              QPDFObjectHandle::Rectangle(note.x0, note.y0, note.x1, note.y1)));
    a.replaceKey("/Contents", QPDFObjectHandle::newUnicodeString(note.text));
    a.replaceKey("/Name", QPDFObjectHandle::newName("/Comment"));
    QPDFObjectHandle ap = QPDFObjectHandle::newDictionary();
    ap.replaceKey("/N", appearance);
    a.replaceKey("/AP", ap);
    // Made indirect, so that the page's /Annots array holds a reference to it and not the
    // dictionary itself.
    return pdf.makeIndirectObject(a);
}

}  // namespace

std::string with_notes(const std::string& bytes, const std::vector<PdfNote>& notes) {
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        // qpdf reads from this buffer without copying it, so `bytes` must stay alive as long as
        // `pdf` does.
        pdf.processMemoryFile("planning", bytes.data(), bytes.size());
        pdf.getRoot().replaceKey("/Lang", QPDFObjectHandle::newUnicodeString("fr"));
        std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
        const QPDFObjectHandle appearance =
            notes.empty() ? QPDFObjectHandle::newNull() : empty_appearance(pdf);
        for (const PdfNote& note : notes) {
            // at() throws for a page that does not exist, a negative number included since the
            // cast makes it huge; the handler below turns that into a Failure.
            QPDFObjectHandle page = pages.at(static_cast<std::size_t>(note.page)).getObjectHandle();
            // The first note of a page creates the array, and later ones join it, as do notes on a
            // page that already had annotations.
            if (!page.hasKey("/Annots")) page.replaceKey("/Annots", QPDFObjectHandle::newArray());
            page.getKey("/Annots").appendItem(annotation(pdf, note, appearance));
        }
        QPDFWriter writer(pdf);
        writer.setOutputMemory();
        // Streams as cairo compressed them; an /ID from the content, not the clock.
        writer.setDecodeLevel(qpdf_dl_none);
        writer.setDeterministicID(true);
        writer.write();
        // getBuffer hands over ownership, so the pointer frees the buffer once the bytes are
        // copied into the result.
        const std::unique_ptr<Buffer> out(writer.getBuffer());
        return {reinterpret_cast<const char*>(out->getBuffer()), out->getSize()};
    } catch (const std::bad_alloc&) {
        // Passed on unchanged; the next handler would otherwise report it as a failed PDF.
        throw;
    } catch (const std::exception& e) {
        throw Failure{std::string("création du PDF impossible : ") + e.what()};
    }
}

}  // namespace qv
