// The benchmark's boards: the example board's set-up with generated areas, menus, protocols
// and languages, laid out ready to compile.
#include "bench/board_generator.h"

#include <fstream>

namespace fs = std::filesystem;

namespace bench {
namespace {

// An existing file is truncated, so generated text replaces a file copied under the same name.
void write_text(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

std::string areas_ctl(int areas, int edited_every) {
  std::string ctl;
  for (int i = 1; i <= areas; ++i) {
    std::string n = std::to_string(i);
    // An edited area is a *.MSG one: its DIR.BBS, ORIGIN and file area's DIR.BBS change.
    const bool edited = edited_every > 0 && i % edited_every == 1;
    const std::string of = edited ? " edited, of area " : " of area ";
    ctl += "Area " + n + "\n  MsgName AREA" + n + "\n  MsgInfo Area" + (edited ? " edited," : "") +
           " number " + n + "\n";
    if (i % 2 == 0) {
      ctl += "  Type Plexa\n  EchoMail Msg\\Echo" + n + "\n  Renum Max 500\n  Renum Days 30\n";
    } else {
      ctl += "  Local Msg\\Local" + n + "\n  Origin 0 Origin" + of + n + "\n";
    }
    ctl += "  Access Normal\n  FileInfo Files" + of + n + "\n  Download Files\\Area" + n +
           "\nend\n";
  }
  return ctl;
}

constexpr const char* VERBS[] = {"Statistics", "UserList", "Yell", "Who_Is_On", "Version"};

std::string menus_ctl(const BoardShape& shape) {
  std::string ctl;
  for (int m = 0; m < shape.menus; ++m) {
    std::string name = m == 0 ? "MAIN" : m == 1 ? "EDIT" : "MENU" + std::to_string(m);
    ctl += "Menu " + name + "\n  Title " + name + " menu\n";
    for (int o = 0; o < shape.options_per_menu; ++o) {
      // Keys repeat after 26 options: option 26 gets A again.
      std::string key(1, static_cast<char>('A' + o % 26));
      if (o % 2 == 0) {
        ctl += "  Display_Menu MENU" + std::to_string((m + o) % shape.menus + 2) +
               " Normal \"Menu option " + std::to_string(o) + "\" \"" + key + "\"\n";
      } else {
        // Only odd o comes here, yet all five verbs are used, since 1, 3, 5, 7, 9 modulo 5 give 1,
        // 3, 0, 2, 4.
        ctl += std::string("  ") + VERBS[o % 5] + " Twit \"Option " + std::to_string(o) +
               "\" \"" + key + "\"\n";
      }
    }
    ctl += "end\n";
  }
  return ctl;
}

std::string protocols_ctl(int protocols) {
  std::string ctl;
  for (int p = 1; p <= protocols; ++p) {
    std::string n = std::to_string(p);
    // The %d and %s are plain text for the control file; nothing here formats them.
    ctl += "Protocol Proto" + n +
           "\n  Type Batch\n  LogFile C:\\Bbs\\Proto\\P" + n +
           ".Log\n  DownloadCmd send" + n + " %d @%s\n  UploadCmd recv" + n +
           " %d %s\n  DownloadKeyword \"s\"\n  UploadKeyword \"r\"\n  FilenameWord 10\nend\n";
  }
  return ctl;
}

}  // namespace

void lay_board(const fs::path& dir, const BoardShape& shape) {
  const fs::path example = fs::path(KELP_SOURCE_DIR) / "examples/board";
  fs::copy(example, dir, fs::copy_options::recursive);
  write_text(dir / "areas.ctl", areas_ctl(shape.areas, shape.edited_every));
  write_text(dir / "menus.ctl", menus_ctl(shape));
  write_text(dir / "protocols.ctl", protocols_ctl(shape.protocols));
  std::string language = "Language\n";
  for (int l = 1; l <= shape.languages; ++l) {
    std::string name = "Lang" + std::to_string(l);
    language += "  Language " + name + "\n";
    fs::copy_file(example / "Bbs/Lang/English.Ltf", dir / "Bbs/Lang" / (name + ".Ltf"));
  }
  write_text(dir / "language.ctl", language + "end\nColours\n  Menu Name Yellow\nend\n");
  fs::create_directories(dir / "Bbs/Proto");
}

std::string line_board(int lines) {
  std::string ctl = "Session\n";
  // Each round adds two lines, so an odd count is rounded up: 5 gives 6. The Session and end lines
  // come on top, a constant that cancels out when two boards are compared.
  for (int i = 0; i < lines; i += 2) ctl += "; a comment line\n  Logon TimeLimit 15\n";
  return ctl + "end\n";
}

}  // namespace bench
