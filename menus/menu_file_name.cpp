// The DOS name of a menu's file.
#include "menus/menu_file_name.h"

#include "core/prm_heap.h"
#include "core/run_state.h"

std::string menu_file_name(const RunState& state, std::string_view name) {
  std::string file_name;
  if (state.prm.menu_path != 0 && name.find_first_of(":\\/") == std::string_view::npos)
    file_name = heap_string(state.heap, state.prm.menu_path);
  file_name.append(name);
  return file_name + ".MNU";
}
