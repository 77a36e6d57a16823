// planning: the year or a run of months as a PDF, an HTML page or a grid for
// the terminal.
#include <sys/stat.h>

#include <ostream>

#include "store/files.h"
#include "store/pair_paths.h"
#include "tool/events/diary_files.h"
#include "tool/output/output_file.h"
#include "tool/output/tool_output.h"
#include "tool/planner/planner_days.h"
#include "tool/planner/planner_html.h"
#include "tool/planner/planner_pdf.h"
#include "tool/planner/planner_text.h"
#include "tool/verbs/file_format.h"
#include "tool/verbs/verbs.h"

namespace qv {
namespace {

bool same_folder(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// The pair, its "~" copies and a save's commit record, by any path or link,
// and before they exist: a planning written there would take the place of
// the diary, of its last copy or of what finishes an interrupted save.
bool is_diary_or_copy(const std::string& folder, const std::string& path) {
    if (is_diary_file(folder, path)) return true;
    const PairPaths pair(folder);
    const std::string target = follow_links(path);
    for (const std::string& f :
         {pair.data, pair.index, pair.data_copy, pair.index_copy, pair.record}) {
        if (base_of(target) == base_of(f) && same_folder(folder_of(target), folder_of(f)))
            return true;
    }
    return false;
}

}  // namespace

int planning(const ToolOptions& o, ToolStreams& io) {
    if (!o.output.empty() && is_diary_or_copy(o.folder, o.output))
        throw Failure{quoted(o.output) + " est un fichier du journal (" + kDataFileName + ", " +
                      kIndexFileName +
                      ", leurs copies ~ ou la trace d'un enregistrement) : choisissez un autre "
                      "fichier pour le planning"};
    const PlannerFormat format = planner_format_of(o);
    if (format == PlannerFormat::pdf && o.output.empty() && io.out_is_terminal)
        throw Failure{"un PDF ne s'affiche pas dans le terminal : donnez --sortie FICHIER.pdf"};
    const CivilDate today = today_of(o);
    const Loaded l = load(o.folder, false);
    const Planner planner = build_planner(*l.table, l.settings, today,
                                          o.planner_period.value_or(year_period(today.year)));
    const std::string content = format == PlannerFormat::pdf ? planner_pdf(planner)
                                : format == PlannerFormat::html
                                    ? planner_html(planner)
                                    : planner_text(planner, o.output.empty() && colour_wanted(io),
                                                   o.output.empty() ? io.charset : LocaleCharset{});
    write_output(o.output, content, io);
    return 0;
}

}  // namespace qv
