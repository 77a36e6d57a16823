/*
 * Each setter checks one option's value and stores it in ToolOptions, returning nothing on success
 * or a French message on refusal. Days given to --de, --a, --jour and --jour-nouveau are only
 * recorded as typed; `resolve_days` turns them into dates and must run after every option is read,
 * because --date changes the day they count from. Options that exclude each other share one field,
 * whose present value shows which came first.
 */
#include "tool/option_values.h"

#include <charconv>

#include "dates/civil_date.h"
#include "dates/day_number.h"
#include "tool/events/date_text.h"
#include "tool/events/date_words.h"

namespace qv {
namespace {

// The whole string must be a number: "12x" stops before the end, and an empty or overflowing one
// is refused. A minus sign is accepted, so callers check the range themselves.
std::optional<int> whole_number(const std::string& s) {
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// "2024-2026" is cut at the dash into 2024 and 2026; "2024" has no dash and serves as both ends.
// "2026-2024" is refused as backwards, and "-2024" because its first part is empty.
std::optional<YearRange> year_range(const std::string& s) {
    const auto dash = s.find('-');
    const auto first = whole_number(s.substr(0, dash));
    const auto last = dash == std::string::npos ? first : whole_number(s.substr(dash + 1));
    if (!first || !last || !year_in_range(*first) || !year_in_range(*last) || *first > *last)
        return std::nullopt;
    return YearRange{*first, *last};
}

// A day of the diary's years, counted from `today`, into `into`, or the message for `name`.
// A day past its month's end runs on, as in ajouter and the full screen: `notes` says so.
OptionError set_date(std::optional<CivilDate>& into, const char* name, const std::string& v,
                     const CivilDate& today, std::vector<std::string>& notes) {
    // `into` is overwritten before the check, so after a refusal it may be empty or hold a year
    // out of range; the returned message is what counts.
    into = typed_day(v, today);
    if (into && year_in_range(into->year)) {
        // `into` keeps the day as typed: 29 February 2023 stays so, and only the note names 1
        // March.
        if (into->day > month_length(into->month, into->year))
            notes.push_back(std::string(name) + " : " + two_digit_date(*into) +
                            " n'existe pas : c'est le " +
                            two_digit_date(actual_date(into->day, into->month, into->year)) +
                            ", comme dans quovarin");
        return std::nullopt;
    }
    return std::string(name) + " : « " + v + " » n'est pas un jour de 1900 à 2099 (" + kDayForms +
           ")";
}

OptionError set_days(std::optional<int>& into, const char* name, const std::string& v) {
    // A negative number parses, then fails the range check; 0 and 99 are both accepted.
    into = whole_number(v);
    if (into && *into >= 0 && *into <= 99) return std::nullopt;
    return std::string(name) + " : « " + v + " » n'est pas un nombre de jours de 0 à 99";
}

}  // namespace

OptionError set_folder(ToolOptions& o, const std::string& v) {
    if (v.empty()) return "--dossier : nom de dossier vide";
    o.folder = v;
    o.folder_given = true;
    return std::nullopt;
}

OptionError set_today(ToolOptions& o, const std::string& v) {
    // Its own words count from the system's day.
    o.today.reset();
    // With the earlier value cleared, a repeated --date does not count from the one before it.
    return set_date(o.today, "--date", v, today_of(o), o.date_notes);
}

OptionError set_days_ahead(ToolOptions& o, const std::string& v) {
    return set_days(o.days_ahead, "--avance", v);
}

OptionError set_days_overdue(ToolOptions& o, const std::string& v) {
    return set_days(o.days_overdue, "--retard", v);
}

OptionError set_output_format(ToolOptions& o, const std::string& v) {
    if (v == "text") {
        o.output_format = OutputFormat::text;
    } else if (v == "tsv") {
        o.output_format = OutputFormat::tsv;
    } else if (v == "json") {
        o.output_format = OutputFormat::json;
    } else {
        // On refusal the format set before stays in place; the names are matched exactly, in lower
        // case.
        return "--format : « " + v + " » inconnu pour " + o.verb + " (text, tsv ou json)";
    }
    return std::nullopt;
}

OptionError set_file_format(ToolOptions& o, const std::string& v) {
    if (v == "ics" || v == "ical" || v == "icalendar") {
        o.format = FileFormat::icalendar;
    } else if (v == "csv") {
        o.format = FileFormat::csv;
    } else {
        return "--format : « " + v + " » inconnu (ics ou csv)";
    }
    return std::nullopt;
}

OptionError set_from(ToolOptions& o, const std::string& v) {
    // The option's name is kept with the value, since `resolve_days` uses it both to choose the
    // field and to begin its messages.
    o.typed_days.push_back({"--de", v});
    return std::nullopt;
}

OptionError set_to(ToolOptions& o, const std::string& v) {
    o.typed_days.push_back({"--a", v});
    return std::nullopt;
}

OptionError set_event_date(ToolOptions& o, const std::string& v) {
    o.typed_days.push_back({"--jour", v});
    return std::nullopt;
}

OptionError set_new_date(ToolOptions& o, const std::string& v) {
    o.typed_days.push_back({"--jour-nouveau", v});
    return std::nullopt;
}

OptionError set_new_text(ToolOptions& o, const std::string& v) {
    o.new_text = v;
    return std::nullopt;
}

// Days are resolved in the order typed, so a repeated option ends with its last value, and the
// first bad day stops the loop. The list is not emptied: a second call would add the same notes
// again.
OptionError resolve_days(ToolOptions& o) {
    for (const TypedDay& d : o.typed_days) {
        // Whatever is not one of the three names tested goes to `event_date`, which suits
        // "--jour"; another day option needs its own branch here.
        std::optional<CivilDate>& into = d.option == "--de"             ? o.from
                                         : d.option == "--a"            ? o.to
                                         : d.option == "--jour-nouveau" ? o.new_date
                                                                        : o.event_date;
        if (auto error = set_date(into, d.option.c_str(), d.typed, today_of(o), o.date_notes))
            return error;
    }
    return std::nullopt;
}

OptionError set_text_words(ToolOptions& o, const std::string& v) {
    o.text_words = v;
    return std::nullopt;
}

OptionError set_all(ToolOptions& o, const std::string&) {
    o.all = true;
    return std::nullopt;
}

OptionError set_output(ToolOptions& o, const std::string& v) {
    if (v.empty()) return "--sortie : nom de fichier vide";
    // `write_output` takes an empty path as standard output, so "-" is stored as the empty string,
    // while a name typed empty is refused above.
    o.output = v == "-" ? "" : v;
    return std::nullopt;
}

OptionError set_feast_years(ToolOptions& o, const std::string& v) {
    o.feast_years = year_range(v);
    if (o.feast_years) return std::nullopt;
    return "--annees : « " + v + " » n'est pas une année ou une suite AAAA-AAAA de 1900 à 2099";
}

OptionError set_dry_run(ToolOptions& o, const std::string&) {
    o.dry_run = true;
    return std::nullopt;
}

OptionError set_only_if_free(ToolOptions& o, const std::string&) {
    o.only_if_free = true;
    return std::nullopt;
}

// --annee and --mois each name the pages: the one given after the other is refused.
OptionError set_planner_year(ToolOptions& o, const std::string& v) {
    // A stored period that is not a whole year is taken as coming from --mois. Giving --annee
    // twice is accepted, and the later year replaces the first.
    if (o.planner_period && !o.planner_period->whole_year) return "--annee et --mois s'excluent";
    const auto year = whole_number(v);
    if (!year || !year_in_range(*year))
        return "--annee : « " + v + " » n'est pas une année AAAA de 1900 à 2099";
    o.planner_period = year_period(*year);
    return std::nullopt;
}

OptionError set_planner_months(ToolOptions& o, const std::string& v) {
    if (o.planner_period && o.planner_period->whole_year) return "--annee et --mois s'excluent";
    const MonthSpan span = parse_month_span(v);
    // A span that cannot be read empties the period, even one set by an earlier --mois;
    // `backwards` only chooses the message.
    o.planner_period = span.period;
    if (o.planner_period) return std::nullopt;
    if (span.backwards)
        return "--mois : « " + v + " » va à rebours : le premier mois doit précéder le dernier";
    return "--mois : « " + v +
           " » n'est pas un mois MM/AAAA ou une suite MM/AAAA-MM/AAAA de 1900 à 2099";
}

OptionError set_planner_format(ToolOptions& o, const std::string& v) {
    o.planner_format = planner_format_named(v);
    if (o.planner_format) return std::nullopt;
    return "--format : « " + v + " » inconnu pour planning (pdf, html ou text)";
}

// --feries and --sans-feries each say which holidays: the one given after the
// other is refused.
OptionError set_holidays(ToolOptions& o, const std::string& v) {
    // `holidays` has three states: empty when neither option was given, `none` after
    // --sans-feries, else a region. An empty one does not equal `none`, so --feries alone passes.
    if (o.holidays == HolidayRegion::none) return "--feries et --sans-feries s'excluent";
    o.holidays = holiday_region_named(v);
    if (o.holidays) return std::nullopt;
    return "--feries : « " + v + " » inconnu (france ou alsace-moselle)";
}

OptionError set_no_holidays(ToolOptions& o, const std::string&) {
    // The first test is needed: an empty optional also differs from `none`, and --sans-feries
    // alone would be refused without it.
    if (o.holidays && o.holidays != HolidayRegion::none)
        return "--feries et --sans-feries s'excluent";
    o.holidays = HolidayRegion::none;
    return std::nullopt;
}

OptionError set_neutral(ToolOptions& o, const std::string&) {
    o.neutral = true;
    return std::nullopt;
}

OptionError set_paper(ToolOptions& o, const std::string& v) {
    // The name is looked up apart, so an unknown one leaves the paper already set.
    const auto paper = paper_size_named(v);
    if (!paper) return "--papier : « " + v + " » inconnu (A4 ou A3)";
    o.paper = *paper;
    return std::nullopt;
}

}  // namespace qv
