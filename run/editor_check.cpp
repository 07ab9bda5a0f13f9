// The compile behind the language server's answers: --check without its report, over the
// editor's texts.
#include "run/editor_check.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "core/run_state.h"
#include "crossref/cross_references.h"
#include "core/verb_table.h"
#include "host/dir_cache.h"
#include "host/files.h"
#include "msgbase/msgbase.h"
#include "run/compile_pipeline.h"
#include "run/ctl_argument.h"

EditorCheck check_for_editor(const std::string& main_file, const host::EditorTexts& texts) {
  EditorCheck out;
  RunState state;
  state.console.write = [](std::string_view) {};
  // Standard input is the editor's: a question of the compile is answered as under -u.
  state.console.read_line = [] { return std::optional<std::string>(); };
  state.options.make_prm = state.options.make_areas = state.options.make_menus = true;
  state.options.unattended = true;
  state.long_options.check = true;
  state.long_options.diagnostics = true;
  state.stored.keep = true;
  state.diagnostics.write = [](std::string_view) {};
  state.diagnostics.collect = [&out](const DiagnosticEntry& e) { out.messages.push_back(e); };

  host::DirCacheScope dir_cache;
  host::EditorTextsScope editor(texts);
  const char* charset = std::getenv("KELP_CHARSET");
  std::optional<CtlCharset> setting = parse_ctl_charset(charset == nullptr ? "" : charset);
  if (!setting) {
    out.messages.push_back({Severity::error, {}, 0,
                            std::string("Invalid KELP_CHARSET: `") + charset +
                                "' (utf-8, cp437 or auto)"});
    out.fatal = true;
    return out;
  }
  state.ctl_charset = *setting;
  std::string stem = control_file_stem(main_file);
  try {
    try {
      msgbase_start(state);
      sort_verb_table(state);
      read_board(state, main_file);
      // What ties the board together is checked as a --check run checks it; the editor
      // shows each finding as a warning at the statement and the name it is about.
      for (const CrossReferenceFinding& f : find_cross_references(state))
        out.messages.push_back(
            {Severity::warning, f.place.host_path, std::max(f.place.file_line, 1), f.text, f.word});
      hold_outputs(state, stem);
      out.record = EditorCheck::Record{state.prm, state.heap};
      msgbase_end(state);
    } catch (const host::FileError& e) {
      const std::string& name = e.path.shown.empty() ? e.path.path : e.path.shown;
      fatal(state, cformat("\n\aError!  Can't access `%s': %s.\n", name.c_str(),
                           std::strerror(e.error)));
    }
  } catch (const FatalError&) {
    out.fatal = true;
  }
  out.stored = std::move(state.stored);
  out.files = editor.files_read();
  return out;
}
