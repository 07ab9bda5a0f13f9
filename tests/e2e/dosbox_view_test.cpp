// The board's own view of a compiled tree: a board with long and short names, compiled with
// every output, is mounted as C: in DOSBox, the emulator most boards run under, and DOSBox is
// asked whether each path the outputs name exists as a DOS program sees it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>

#include "test_support.h"

using namespace kelp_test;

namespace {

namespace fs = std::filesystem;

// Long names that DOS cuts (BulletinBoard, Miscellaneous, GeneralChat, MESSAGEAREAS...), short
// ones, and an include whose name is cut to the file on disk.
const char* const BOARD_CTL = R"(System
  Name          Long Names BBS
  Path System   C:\BulletinBoard\
  Path Misc     Miscellaneous
  Path Language Lang
  Path Temp     Temporary
  Path Ipc      Ipc
  Path Outbound C:\Mail\Outbound
end
Equipment
end
Matrix
  Address       1:2/3
  Path Netinfo  Nodelist
end
Session
  Uses Welcome  Miscellaneous\WelcomeScreen
  Uses Logo     Misc\Logo
  Area Data     AreaData.Dat
  Area Index    AreaIndex.Idx
  Menu Path     MenuFiles
  First Menu    MAINMENU
end
Language
  Language English
end
Colours
end
Area 12
  MsgInfo  General chat
  Local    Msg\GeneralChat
  Origin 0 The long names origin
  FileInfo Shareware
  Download Files\Shareware2026
  Upload   Files\Uploads
end
Area 13
  MsgInfo  Programming
  Type     Plexa
  EchoMail Msg\ProgrammingTalk
end
Area Sysop
  MsgInfo    The sysop's own
  Conference Msg\Sysop
  Download   Files\SysopOnly
end
include ProtocolList.ctl
Menu MAINMENU
  Title        Main Menu
  MenuFile     Miscellaneous\MainMenuText Novice
  Display_Menu MESSAGEAREAS Normal "Messages" "M"
  Goodbye                   Twit   "Goodbye"  "G"
end
Menu MESSAGEAREAS
  Title        Messages
  Display_Menu MAINMENU     Twit   "Main menu" "M"
end
version14 Opus14.Prm
version17 Opus17.Prm
)";

const char* const PROTOCOL_CTL = R"(Protocol Zmodem
  Type        Batch
  DownloadCmd dsz port %d sz @%s
  UploadCmd   dsz port %d rz %s
end
)";

// The sysop's own files, as DOS made them: 8.3 names, in letter cases of every kind.
void write_board(const ScratchDir& dir) {
  dir.write("board.ctl", BOARD_CTL);
  dir.write("PROTOCOL.CTL", PROTOCOL_CTL);
  dir.write("BULLETIN/LANG/ENGLISH.LTF", std::string(58, '\0'));
  dir.write("BULLETIN/miscella/WelcomeS.bbs", "Welcome\r\n");
  dir.write("BULLETIN/miscella/MAINMENU.BBS", "Main menu\r\n");
  dir.write("BULLETIN/Misc/LOGO.BBS", "Logo\r\n");
  dir.write("BULLETIN/menufile/.keep", "");
  dir.write("BULLETIN/NODELIST/.keep", "");
  dir.write("BULLETIN/Hlp/.keep", "");  // the Opus help directory, which Opus defaults
  dir.write("mail/OUTBOUND/.keep", "");
}

// Every drive-qualified path in kelpdump's JSON output.
std::set<std::string> stored_paths(const std::string& json) {
  std::set<std::string> out;
  static const std::regex path(R"re("([A-Za-z]:\\\\(?:[^"\\]|\\\\)*)")re");
  for (std::sregex_iterator it(json.begin(), json.end(), path), end; it != end; ++it)
    out.insert(std::regex_replace((*it)[1].str(), std::regex(R"(\\\\)"), "\\"));
  return out;
}

// The DOS names under which a board opens what a stored path names: a directory, or a file
// as written, as a display file (.BBS) or as a Plexa base (.PXD).
std::vector<std::string> forms_of(const std::string& path) {
  if (path.back() == '\\') return {path + "NUL"};
  return {path, path + ".BBS", path + ".PXD"};
}

struct Probe {
  std::string path;
  std::vector<std::string> forms;
};

// Runs DOSBox headless with C: on `c_root`, asks `if exist` for every form of every probe,
// and returns the probes it found; nothing when DOSBox did not run.
std::optional<std::set<size_t>> ask_dosbox(const fs::path& c_root, const fs::path& work,
                            const std::vector<Probe>& probes) {
  fs::create_directories(work);
  {
    std::ofstream bat(work / "PROBE.BAT", std::ios::binary);
    for (size_t i = 0; i < probes.size(); ++i)
      for (const std::string& form : probes[i].forms)
        bat << "if exist " << form << " echo " << i << ">>D:\\FOUND.TXT\r\n";
  }
  {
    std::ofstream conf(work / "probe.conf", std::ios::binary);
    conf << "[sdl]\noutput=surface\n[cpu]\ncycles=max\n[mixer]\nnosound=true\n"
            "[sblaster]\nsbtype=none\n[speaker]\npcspeaker=false\ntandy=off\n"
            "[midi]\nmpu401=none\n[autoexec]\n"
         << "mount c \"" << c_root.string() << "\"\n"
         << "mount d \"" << work.string() << "\"\n"
         << "c:\ncall D:\\PROBE.BAT\nexit\n";
  }
  ProcessResult r = run_program(
      "env", {"HOME=" + work.string(), "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "timeout",
              "60", "dosbox", "-conf", (work / "probe.conf").string()});
  if (r.exit_code != 0) {
    ADD_FAILURE() << "DOSBox did not run (.ci/run installs it):\n" << r.output;
    return std::nullopt;
  }
  std::set<size_t> found;
  std::ifstream answers(work / "FOUND.TXT");
  for (size_t i; answers >> i;) found.insert(i);
  return found;
}

}  // namespace

TEST(DosboxView, TheBoardSeesEveryPathItsCompiledFilesName) {
  ScratchDir dir;
  write_board(dir);
  ProcessResult compile =
      run_program("env", {"-u", "KELP_LONG_NAMES", KELP_BINARY, "board", "-x", "-u"});
  ASSERT_EQ(compile.exit_code, 0) << compile.output;

  std::vector<std::string> dumped;
  for (const auto& e : fs::recursive_directory_iterator(dir.path())) {
    std::string ext = e.path().extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (e.is_regular_file() && (ext == ".prm" || ext == ".dat" || ext == ".idx" ||
                                ext == ".mnu" || ext == ".orv" || ext == ".pxd" ||
                                e.path().filename().string().starts_with("SYSTEM")))
      dumped.push_back(e.path().string());
  }
  dumped.insert(dumped.begin(), "--json");
  ProcessResult dump = run_program(KELPDUMP_BINARY, dumped);
  ASSERT_EQ(dump.exit_code, 0) << dump.output;

  std::vector<Probe> probes;
  for (const std::string& path : stored_paths(dump.output)) probes.push_back({path, forms_of(path)});
  ASSERT_GE(probes.size(), 15u) << dump.output;
  // Files the board and Opus open by names they build themselves rather than read.
  for (const char* path : {
           "C:\\BOARD.PRM", "C:\\OPUS14.PRM", "C:\\OPUS17.PRM",
           "C:\\BulletinBoard\\COLOURS.DAT", "C:\\BulletinBoard\\MSGALIAS.DAT",
           "C:\\BulletinBoard\\AreaIndex.NDX", "C:\\BulletinBoard\\protocol.orv",
           "C:\\BulletinBoard\\SYSTEM12.BBS",
           "C:\\BulletinBoard\\SYSTEM0c.DAT", "C:\\BulletinBoard\\Temporary\\$TEMP$.$$$",
           "C:\\BulletinBoard\\MenuFiles\\MAINMENU.MNU",
           "C:\\BulletinBoard\\MenuFiles\\MESSAGEAREAS.MNU",
           "C:\\BulletinBoard\\Msg\\GeneralChat\\DIR.BBS",
           "C:\\BulletinBoard\\Msg\\GeneralChat\\ORIGIN.",
           "C:\\BulletinBoard\\Files\\Shareware2026\\DIR.BBS",
           "C:\\BulletinBoard\\Msg\\ProgrammingTalk.PXI",
       })
    probes.push_back({path, {path}});
  // DOSBox must have answered: one path that is there and one that is not.
  probes.push_back({"C:\\BOARD.CTL", {"C:\\BOARD.CTL"}});
  const size_t absent = probes.size();
  probes.push_back({"C:\\NOSUCH\\", {"C:\\NOSUCH\\NUL"}});

  std::optional<std::set<size_t>> found = ask_dosbox(dir.path(), dir.path() / "probe-run", probes);
  ASSERT_TRUE(found.has_value());
  EXPECT_FALSE(found->contains(absent));
  for (size_t i = 0; i < absent; ++i)
    EXPECT_TRUE(found->contains(i)) << "DOSBox does not see " << probes[i].path;
}
