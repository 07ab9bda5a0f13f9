#pragma once
// The progress line: one console line per section, area or menu, whose name is replaced in
// place while the same kind goes on.
#include <cstddef>
#include <string>
#include <string_view>

#include "core/console.h"

enum class ProgressKind { none = 0, section = 1, area = 2, menu = 3 };

inline constexpr const char* PROGRESS_SECTION_FORMAT = "Compiling Section: %s";
inline constexpr const char* PROGRESS_AREA_FORMAT = "Compiling Area:    %s";
inline constexpr const char* PROGRESS_MENU_FORMAT = "Compiling Menu:    %s";

struct ProgressState {
  ProgressKind last_kind = ProgressKind::none;
  size_t last_length = 0;
  std::string last_format;
  std::string last_text;
  // Set once the run has ended (a fatal error): its last line stays its last, and what kelp
  // notes after it is not followed by the progress line again.
  bool ended = false;
};

void progress_line(ProgressState& progress, const Console& console, ProgressKind kind,
                   const char* format, std::string_view text);
// Shows the last progress line again below a message that ended with a newline.
void reprint_progress(const ProgressState& progress, const Console& console);
