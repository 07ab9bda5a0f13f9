// The folders' layer order (KELP_LAYERS in CMakeLists.txt), held against every #include of the
// sources: nothing includes a folder of its own layer or a higher one, the folders that read the
// board's files back include no section folder, and every folder of sources has a layer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::istringstream in(text);
  for (std::string part; std::getline(in, part, separator);)
    if (!part.empty()) parts.push_back(part);
  return parts;
}

// Folder name -> layer, lowest 0; the layers are separated by '|', folders of one by ' '.
std::map<std::string, size_t> layer_of_folder() {
  std::map<std::string, size_t> layers;
  std::vector<std::string> groups = split(KELP_LAYERS, '|');
  for (size_t i = 0; i < groups.size(); ++i)
    for (const std::string& folder : split(groups[i], ' ')) layers[folder] = i;
  return layers;
}

std::set<std::string> folder_set(const char* list) {
  std::vector<std::string> folders = split(list, ' ');
  return {folders.begin(), folders.end()};
}

bool is_source(const fs::path& p) { return p.extension() == ".h" || p.extension() == ".cpp"; }

struct Include {
  std::string file;  // relative to the source tree
  int line;
  std::string target;  // as written between the quotes
};

std::vector<Include> includes_below(const fs::path& root, const std::string& folder) {
  std::vector<Include> found;
  const std::regex include_line(R"re(^\s*#\s*include\s*"([^"]+)")re");
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(root / folder)) {
    if (!e.is_regular_file() || !is_source(e.path())) continue;
    std::ifstream in(e.path());
    std::string text;
    for (int n = 1; std::getline(in, text); ++n) {
      std::smatch m;
      if (std::regex_search(text, m, include_line))
        found.push_back({fs::relative(e.path(), root).string(), n, m[1].str()});
    }
  }
  return found;
}

}  // namespace

TEST(Layering, IncludesFollowTheLayerOrder) {
  const fs::path root = KELP_SOURCE_DIR;
  const std::map<std::string, size_t> layer = layer_of_folder();
  const std::set<std::string> reading = folder_set(KELP_READING_FOLDERS);
  const std::set<std::string> sections = folder_set(KELP_SECTION_FOLDERS);
  ASSERT_GT(layer.size(), 5u);
  for (const auto& [folder, rank] : layer) {
    ASSERT_TRUE(fs::is_directory(root / folder)) << folder;
    for (const Include& inc : includes_below(root, folder)) {
      std::string where = inc.file + ":" + std::to_string(inc.line) + ": \"" + inc.target + "\"";
      size_t slash = inc.target.find('/');
      if (slash == std::string::npos || inc.target.find("..") != std::string::npos) {
        ADD_FAILURE() << where << ": name the folder: \"folder/file.h\"";
        continue;
      }
      std::string target = inc.target.substr(0, slash);
      if (target == folder) continue;
      auto t = layer.find(target);
      if (t == layer.end())
        ADD_FAILURE() << where << ": " << target << "/ has no layer in KELP_LAYERS";
      else if (t->second >= rank)
        ADD_FAILURE() << where << ": " << folder << "/ may include only lower layers than its own";
      else if (reading.contains(folder) && sections.contains(target))
        ADD_FAILURE() << where << ": " << folder << "/ reads files through formats/, not "
                      << target << "/";
    }
  }
}

// A folder of sources left out of the layer order would escape the test above (and the build).
TEST(Layering, EveryFolderOfSourcesHasALayer) {
  const fs::path root = KELP_SOURCE_DIR;
  const std::map<std::string, size_t> layer = layer_of_folder();
  const std::set<std::string> outside = {"tests", "fuzz", "bench", "examples", "man"};
  for (const fs::directory_entry& e : fs::directory_iterator(root)) {
    std::string name = e.path().filename().string();
    if (!e.is_directory() || name.starts_with(".") || outside.contains(name)) continue;
    if (fs::exists(e.path() / "CMakeCache.txt")) continue;  // a build folder
    bool has_sources = false;
    for (const fs::directory_entry& f : fs::directory_iterator(e.path()))
      has_sources = has_sources || (f.is_regular_file() && is_source(f.path()));
    if (has_sources) {
      EXPECT_TRUE(layer.contains(name)) << name << "/ has no layer in KELP_LAYERS";
    }
  }
}
