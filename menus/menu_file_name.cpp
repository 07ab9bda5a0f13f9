// The DOS name of a menu's file.
#include "menus/menu_file_name.h"

#include "core/prm_heap.h"
#include "core/run_state.h"

std::string menu_file_name(const RunState& state, std::string_view name) {
  std::string menu_dir =
      state.prm.menu_path != 0 ? heap_string(state.heap, state.prm.menu_path) : "";
  return menu_file_name(menu_dir, name);
}
