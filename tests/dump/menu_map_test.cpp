// kelpdump --map: the example board's menus as a digraph that the real Graphviz renders.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "params/prm_test_support.h"
#include "test_support.h"

using namespace kelp_test;

namespace {

int shell(const std::string& command) { return std::system(command.c_str()); }

}  // namespace

TEST(MenuMap, TheExampleBoardRendersWithItsEdges) {
  ScratchDir dir;
  std::filesystem::copy(std::filesystem::path(KELP_SOURCE_DIR) / "examples/board", dir.path(),
                        std::filesystem::copy_options::recursive);
  ASSERT_EQ(run_program(KELP_BINARY, {"board", "-u"}).exit_code, 0);

  for (const std::string options : {"--map", "--map --areas"}) {
    ASSERT_EQ(shell("'" + std::string(KELPDUMP_BINARY) + "' " + options +
                    " board.Prm >map.dot 2>map.err"),
              0)
        << dir.read("map.err");
    EXPECT_EQ(dir.read("map.err"), "");
    ASSERT_EQ(shell("dot -Tsvg map.dot -o map.svg 2>dot.err"), 0) << dir.read("dot.err");
    EXPECT_EQ(dir.read("dot.err"), "") << options;

    std::string map = dir.read("map.dot");
    std::string svg = dir.read("map.svg");
    // The menu file written under two names is one node, the first menu marked.
    EXPECT_NE(map.find("\"MAIN\" [label=\"MAIN START\\n(first menu)\", peripheries=2];"),
              std::string::npos)
        << map;
    EXPECT_NE(map.find("\"EDIT\" [label=\"EDIT\\n(edit menu)\"];"), std::string::npos);
    struct Edge {
      const char* from;
      const char* to;
      const char* label;
    };
    for (const Edge& e : {Edge{"MAIN", "MESSAGE", "M"}, Edge{"MAIN", "CHANGE", "C"},
                          Edge{"MESSAGE", "MAIN", "M"}, Edge{"CHANGE", "AENDERN", "D"},
                          Edge{"AENDERN", "CHANGE", "Z"}}) {
      std::string edge = std::string("\"") + e.from + "\" -> \"" + e.to + "\" [label=\"" +
                         e.label + "\"];";
      EXPECT_NE(map.find(edge), std::string::npos) << edge;
      // Graphviz drew it: each edge is a group titled FROM->TO.
      EXPECT_NE(svg.find(std::string("<title>") + e.from + "&#45;&gt;" + e.to + "</title>"),
                std::string::npos)
          << e.from << "->" << e.to;
    }
    bool areas = options.find("--areas") != std::string::npos;
    // Area 1 names menus of its own that no file holds: drawn dashed.
    EXPECT_EQ(map.find("\"MSGMENU\" [style=dashed, label=\"Msgmenu\\n(not on the disk)\"];") !=
                  std::string::npos,
              areas);
    EXPECT_EQ(map.find("\"area 1\" [shape=note, label=\"1\"];") != std::string::npos, areas);
  }
}

TEST(MenuMap, AMenuNamedButMissingIsDashed) {
  ScratchDir dir;
  dir.write("Bbs/Menus/.keep", "");
  Compiled c = compile(required_sections(dir) +
              section("matrix", "") + section("session", "First Menu MAIN\nMenu Path Menus") +
              "Menu MAIN\n  Display_Menu Fiels Normal \"File areas\"\n"
              "  Display_Menu \"Q\\\"uote\" Normal \"Odd\" \"O\"\nend\n",
          {"-p", "-m", "-u"});
  ASSERT_EQ(c.exit_code, 0) << c.output;
  ASSERT_EQ(shell("'" + std::string(KELPDUMP_BINARY) + "' --map board.Prm >map.dot 2>map.err"),
            0)
      << dir.read("map.err");
  std::string map = dir.read("map.dot");
  // Without a key the edge shows the description; quotes in a name stay one DOT string.
  EXPECT_NE(map.find("\"MAIN\" -> \"FIELS\" [label=\"File areas\"];"), std::string::npos) << map;
  EXPECT_NE(map.find("\"FIELS\" [style=dashed, label=\"Fiels\\n(not on the disk)\"];"),
            std::string::npos);
  EXPECT_NE(map.find("\"MAIN\" -> \"\\\"Q\\\\\\\"UOTE\\\"\" [label=\"O\"];"), std::string::npos);
  EXPECT_EQ(shell("dot -Tsvg map.dot -o map.svg"), 0);
}
