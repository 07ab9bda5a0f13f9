#pragma once
// The run options: program-wide flags set once from the command line (run/command_line.h).

struct RunOptions {
  bool make_prm = false;
  bool make_areas = false;
  bool make_menus = false;
  bool make_opus103 = false;
  bool make_opus110 = false;
  bool sort_area_index = true;
  bool unattended = false;
  bool empty_dir_marker = false;
};
