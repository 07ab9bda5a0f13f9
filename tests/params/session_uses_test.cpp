// The display and help files of the Session section, and "file date".
#include <gtest/gtest.h>

#include "prm_test_support.h"

using namespace kelp_test;

TEST(SessionFiles, EveryKindStoresItsQualifiedFile) {
  const std::pair<const char*, const char*> kinds[] = {
      {"logo", "logo_file"},
      {"application", "application_file"},
      {"newuser1", "newuser1_file"},
      {"newuser2", "newuser2_file"},
      {"rookie", "rookie_file"},
      {"quote", "quote_file"},
      {"daylimit", "daylimit_file"},
      {"timewarn", "timewarn_file"},
      {"tooslow", "tooslow_file"},
      {"locatehelp", "locatehelp_file"},
      {"contentshelp", "contentshelp_file"},
      {"xferbaud", "xferbaud_file"},
      {"fileareas", "fileareas_file"},
      {"msgareas", "msgareas_file"},
      {"opedhelp", "fse_help_file"},
      {"quillohelp", "fse_help_file"},
      {"orvedhelp", "fse_help_file"},
      {"lorehelp", "line_editor_help_file"},
      {"drabhelp", "line_editor_help_file"},
      {"replacehelp", "replacehelp_file"},
      {"inquirehelp", "inquirehelp_file"},
      {"leaving", "leaving_file"},
      {"returning", "returning_file"},
      {"byebye", "byebye_file"},
      {"barricade", "barricade_file"},
      {"badlogon", "badlogon_file"},
      {"nospace", "nospace_file"},
      {"beginchat", "beginchat_file"},
      {"endchat", "endchat_file"},
      {"shell_leaving", "shell_leaving_file"},
      {"shell_returning", "shell_returning_file"},
      {"nomail", "nomail_file"},
      {"notfound", "notfound_file"},
      {"cant_enter_area", "cant_enter_area_file"},
      {"filename_format", "filename_format_file"},
      {"scanhelp", "scanhelp_file"},
      {"protocoldump", "protocoldump_file"},
      {"tunes", "tunes_file"},
      {"listhelp", "listhelp_file"},
  };
  // One compile with every kind, each naming a file of its own, given as "file" (no check).
  std::string lines;
  for (auto [kind, field] : kinds) lines += std::string("file ") + kind + " Misc\\" + kind + "\n";
  ScratchDir dir;
  Compiled r = compile(session_with(lines));
  // The first bell in the output must be the one that opens the closing warning about PRM
  // creation, which means that none of the file statements rang it earlier.
  EXPECT_EQ(r.output.find('\a'), r.output.find("\aWarning!  PRM creation")) << r.output;
  for (size_t i = 0; i < std::size(kinds); ++i) {
    auto [kind, field] = kinds[i];
    // Kinds sharing a field leave the last one read.
    bool last_for_field = true;
    // A pair is compared only if no later pair names the same field. opedhelp, quillohelp and
    // orvedhelp share fse_help_file, so just orvedhelp is checked, and the field must hold
    // C:\Bbs\Misc\orvedhelp.
    for (size_t j = i + 1; j < std::size(kinds); ++j)
      last_for_field = last_for_field && std::string(kinds[j].second) != field;
    if (last_for_field) {
      EXPECT_EQ(r.text(field), std::string("C:\\Bbs\\Misc\\") + kind) << kind;
    }
  }
  // The welcome kind is left out of the table on purpose of this check: setting rookie and
  // newuser2 must not fill the welcome field in return, and a heap field that was never set stays
  // 0.
  EXPECT_EQ(r.field("welcome_file"), 0);
}

// Order matters in one direction. With welcome first, it fills both other fields and a later
// rookie statement replaces its own; with rookie first, that field is no longer empty, so welcome
// fills just newuser2. Both orders therefore end with the same two texts. The word date is
// accepted after "file" but is an unknown kind after "uses".
TEST(SessionFiles, WelcomeFillsRookieAndNewuser2OnlyWhileEmpty) {
  const FieldCase cases[] = {
      {"file welcome Misc\\Welcome",
       {},
       {{"welcome_file", "C:\\Bbs\\Misc\\Welcome"},
        {"rookie_file", "C:\\Bbs\\Misc\\Welcome"},
        {"newuser2_file", "C:\\Bbs\\Misc\\Welcome"}}},
      {"file welcome Misc\\Welcome\nfile rookie Misc\\Rookie",
       {},
       {{"rookie_file", "C:\\Bbs\\Misc\\Rookie"}, {"newuser2_file", "C:\\Bbs\\Misc\\Welcome"}}},
      {"file rookie Misc\\Rookie\nfile welcome Misc\\Welcome",
       {},
       {{"rookie_file", "C:\\Bbs\\Misc\\Rookie"}, {"newuser2_file", "C:\\Bbs\\Misc\\Welcome"}}},
      {"file Welcome D:\\Welcome", {}, {{"welcome_file", "D:\\Welcome"}}},
      {"uses splash Misc\\Splash", {}, {}, unknown_statement(6, "splash", "Session")},
      {"uses Date x", {}, {}, unknown_statement(6, "Date", "Session")},
  };
  check_field_cases(session_with, cases);

  // The three fields share one heap string.
  ScratchDir dir;
  Compiled r = compile(session_with("file welcome Misc\\Welcome"));
  // Equal texts could also come from separate copies, so the heap offsets themselves are compared.
  EXPECT_EQ(r.field("rookie_file"), r.field("welcome_file"));
  EXPECT_EQ(r.field("newuser2_file"), r.field("welcome_file"));
}

TEST(SessionFiles, UsesLooksForTheFileOrItsBbsFormOnlyForTheParameterFile) {
  const std::string missing =
      "\n\aError!  Can't find file `C:\\Bbs\\Misc\\Logo', line 6 of CTL file!\nCompiling Section: "
      "Session";
  ScratchDir dir;
  // The folder exists but holds no Logo, so the message is about the file itself and not about a
  // missing folder.
  dir.write("Bbs/Misc/.keep", "");
  EXPECT_NE(compile(session_with("uses logo Misc\\Logo")).output.find(missing), std::string::npos);
  EXPECT_EQ(compile(session_with("file logo Misc\\Logo")).output.find("Can't find"),
            std::string::npos);
  // These switches replace the default -p and -u. Without -p the parameter file is not asked for,
  // and the same missing file goes unreported.
  EXPECT_EQ(compile(session_with("uses logo Misc\\Logo"), {"-a", "-u"}).output.find("Can't find"),
            std::string::npos);
  // An unknown kind still has its file looked for.
  EXPECT_NE(compile(session_with("uses splash Misc\\Logo")).output.find(missing),
            std::string::npos);

  // The statement says Logo and the disk has LOGO.BBS, so the lookup must both try the extension
  // and ignore case. The stored text keeps the statement's spelling, without the extension.
  dir.write("Bbs/Misc/LOGO.BBS", "");
  Compiled bbs = compile(session_with("uses logo Misc\\Logo"));
  EXPECT_EQ(bbs.output.find("Can't find"), std::string::npos) << bbs.output;
  EXPECT_EQ(bbs.text("logo_file"), "C:\\Bbs\\Misc\\Logo");
  // Here the plain name without an extension is enough, again with different case in the
  // statement.
  dir.write("Bbs/Misc/Quote", "");
  EXPECT_EQ(compile(session_with("uses quote misc\\quote")).output.find("Can't find"),
            std::string::npos);
}

// Automatic sets 0x0200 in flags, while manual and none clear it. Manual with no format stores -1,
// and a following automatic brings the format back to 0. The formats run from 0: dd-mm-yy is 1,
// yy-mm-dd is 2 and yymmdd is 3, in either case. A format counts only after a mode word, so "file
// date mm-dd-yy" after manual leaves both fields alone. An unknown format after manual is reported
// and leaves 0, not -1.
TEST(SessionFiles, FileDate) {
  const FieldCase cases[] = {
      {"file date manual\nfile date automatic", {{"flags", 0x0200}, {"file_date_format", 0}}},
      {"file date manual", {{"flags", 0}, {"file_date_format", -1}}},
      {"file date none", {{"flags", 0}, {"file_date_format", -1}}},
      {"file date automatic dd-mm-yy", {{"flags", 0x0200}, {"file_date_format", 1}}},
      {"file date manual yy-mm-dd", {{"flags", 0}, {"file_date_format", 2}}},
      {"file date automatic YYMMDD", {{"file_date_format", 3}}},
      {"file date manual\nfile date mm-dd-yy", {{"flags", 0}, {"file_date_format", -1}}},
      {"file date dd", {{"flags", 0x0200}, {"file_date_format", 0}}},
      {"file date sometimes",
       {{"flags", 0x0200}},
       {},
       unknown_statement(6, "sometimes", "Session")},
      {"file date manual dd/mm",
       {{"flags", 0}, {"file_date_format", 0}},
       {},
       unknown_statement(6, "dd/mm", "Session")},
  };
  check_field_cases(session_with, cases);
}

TEST(SessionFiles, FileStatementsBeforePathSystemAreFatal) {
  const std::string message = "The `Path System' variable MUST be\nspecified";
  // One name is relative and one has a drive, since the system path must come first for both.
  for (const char* line : {"uses logo Logo", "file welcome C:\\Welcome"}) {
    ScratchDir dir;
    Compiled r = compile(section("session", line));
    EXPECT_EQ(r.exit_code, 1) << line;
    EXPECT_NE(r.output.find(message), std::string::npos) << r.output;
  }
  // "file date" stores no file name, and an unknown kind stores nothing.
  ScratchDir dir;
  // (Exit code 1: the parameter file is not written without its other sections.)
  EXPECT_EQ(compile(section("session", "file date manual\nuses splash x")).exit_code, 1);
}
