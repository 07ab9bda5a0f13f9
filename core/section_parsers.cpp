// The words that open the sections of a control file, each with its parser and the progress
// line it shows.
#include "core/section_parsers.h"

#include "core/run_state.h"

namespace {

constexpr SectionOpener SECTION_OPENERS[] = {
    {"system", parse_system_section, ProgressKind::section, "System", SectionName::fixed,
     &SectionsSeen::seen_system},
    {"equipment", parse_equipment_section, ProgressKind::section, "Equipment", SectionName::fixed,
     &SectionsSeen::seen_equipment},
    {"matrix", parse_matrix_section, ProgressKind::section, "Matrix", SectionName::fixed,
     &SectionsSeen::seen_matrix},
    {"colour", parse_colours_section, ProgressKind::section, "Colours", SectionName::fixed,
     &SectionsSeen::seen_colours},
    {"color", parse_colours_section, ProgressKind::section, "Colours", SectionName::fixed,
     &SectionsSeen::seen_colours},
    {"colours", parse_colours_section, ProgressKind::section, "Colours", SectionName::fixed,
     &SectionsSeen::seen_colours},
    {"colors", parse_colours_section, ProgressKind::section, "Colours", SectionName::fixed,
     &SectionsSeen::seen_colours},
    {"session", parse_session_section, ProgressKind::section, "Session", SectionName::fixed,
     &SectionsSeen::seen_session},
    {"language", parse_language_section, ProgressKind::section, "Language", SectionName::fixed,
     &SectionsSeen::seen_language},
    {"reader", parse_reader_section, ProgressKind::section, "Reader", SectionName::fixed, nullptr},
    {"area", parse_area_section, ProgressKind::area, "", SectionName::word_2, nullptr},
    {"protocol", parse_protocol_section, ProgressKind::section, "", SectionName::rest_from_word_2,
     nullptr},
    {"menu", parse_menu_section, ProgressKind::menu, "", SectionName::rest_from_word_2, nullptr},
};

}  // namespace

std::span<const SectionOpener> section_openers() { return SECTION_OPENERS; }
