// The cross-reference checks over what the compile recorded (core/cross_reference_facts.h).
#include "crossref/cross_references.h"

#include <unordered_map>

#include "core/ascii.h"
#include "core/notes.h"
#include "core/run_state.h"
#include "core/text_ops.h"
#include "host/files.h"
#include "menus/menu_file_name.h"

namespace {

// DOS names do not care about letter case.
std::string name_key(std::string_view name) { return upper_cased(name); }

std::string statement_words(const MenuReference& ref) {
  switch (ref.kind) {
    case MenuReferenceKind::display_menu: return "Display_Menu " + ref.name;
    case MenuReferenceKind::first_menu: return "First Menu " + ref.name;
    case MenuReferenceKind::edit_menu: return "Edit Menu " + ref.name;
    case MenuReferenceKind::msg_menu_name: return "MsgMenuName " + ref.name + " of area " + ref.area;
    case MenuReferenceKind::file_menu_name:
      return "FileMenuName " + ref.name + " of area " + ref.area;
  }
  return ref.name;
}

struct MenuGraph {
  // Each name to the definition that wrote its file last.
  std::unordered_map<std::string, size_t> defined;
  // Whether a definition still has a file of its own (a later one may have replaced them all).
  std::vector<bool> live;
};

MenuGraph menu_graph(const CrossReferenceFacts& facts) {
  MenuGraph g;
  for (size_t i = 0; i < facts.menus.size(); ++i)
    for (const std::string& name : facts.menus[i].names) g.defined[name_key(name)] = i;
  g.live.assign(facts.menus.size(), false);
  for (const auto& [name, i] : g.defined) g.live[i] = true;
  return g;
}

// The references the board follows, in the order of the checks: Session's, the options of
// the menus that are still written, the areas'.
std::vector<const MenuReference*> menu_references(const CrossReferenceFacts& facts,
                                                  const MenuGraph& g) {
  std::vector<const MenuReference*> refs;
  if (facts.first_menu) refs.push_back(&*facts.first_menu);
  if (facts.edit_menu) refs.push_back(&*facts.edit_menu);
  for (const MenuReference& r : facts.display_menus)
    if (g.live[r.from_menu]) refs.push_back(&r);
  for (const AreaFact& a : facts.areas) {
    if (a.msg_menu) refs.push_back(&*a.msg_menu);
    if (a.file_menu) refs.push_back(&*a.file_menu);
  }
  return refs;
}

void find_missing_menus(const RunState& state, const MenuGraph& g,
                        const std::vector<const MenuReference*>& refs,
                        std::vector<CrossReferenceFinding>& out) {
  std::unordered_map<std::string, bool> on_disk;  // each missing name is looked for once
  for (const MenuReference* r : refs) {
    std::string key = name_key(r->name);
    if (g.defined.contains(key)) continue;
    std::string file = menu_file_name(state, r->name);
    auto [seen, is_new] = on_disk.try_emplace(key, false);
    if (is_new) seen->second = host::is_regular_file(host::resolve_dos_path(file));
    if (seen->second) continue;
    out.push_back({r->place, r->name,
                   statement_words(*r) + ": no Menu section defines menu " + r->name +
                       " and there is no " + file});
  }
}

// Reachable: the first menu, the edit menu, the areas' menus, and every menu a Display_Menu
// of a reachable menu names. Without a first menu it is not known where callers start.
void find_unreachable_menus(const RunState& state, const CrossReferenceFacts& facts,
                            const MenuGraph& g, std::vector<CrossReferenceFinding>& out) {
  if (!state.options.make_menus || !state.options.make_areas || !facts.first_menu) return;
  std::vector<std::vector<size_t>> leads_to(facts.menus.size());
  for (const MenuReference& r : facts.display_menus) {
    auto to = g.defined.find(name_key(r.name));
    if (g.live[r.from_menu] && to != g.defined.end()) leads_to[r.from_menu].push_back(to->second);
  }
  std::vector<bool> reached(facts.menus.size(), false);
  std::vector<size_t> queue;
  auto reach = [&](const std::optional<MenuReference>& r) {
    if (!r) return;
    auto to = g.defined.find(name_key(r->name));
    if (to != g.defined.end() && !reached[to->second]) {
      reached[to->second] = true;
      queue.push_back(to->second);
    }
  };
  reach(facts.first_menu);
  reach(facts.edit_menu);
  for (const AreaFact& a : facts.areas) {
    reach(a.msg_menu);
    reach(a.file_menu);
  }
  while (!queue.empty()) {
    size_t from = queue.back();
    queue.pop_back();
    for (size_t to : leads_to[from]) {
      if (reached[to]) continue;
      reached[to] = true;
      queue.push_back(to);
    }
  }
  for (size_t i = 0; i < facts.menus.size(); ++i) {
    if (reached[i] || !g.live[i] || facts.menus[i].names.empty()) continue;
    const MenuDefinitionFact& m = facts.menus[i];
    out.push_back({m.place, m.names[0],
                   "menu " + m.names[0] + " cannot be reached: it is not the first menu " +
                       facts.first_menu->name +
                       ", the edit menu or an area's menu, and no Display_Menu of a menu that "
                       "can be reached names it"});
  }
}

std::string where(const StatementPlace& p) {
  return p.file_name + " line " + std::to_string(p.line);
}

std::string key_text(uint16_t key) {
  return {static_cast<char>(key >> 8), static_cast<char>(key & 0xFF)};
}

// The message base's folder or files on the host: a trailing backslash, letter case and the
// DOS cut to 8.3 make no other base.
std::string base_identity(std::string path) {
  drop_trailing_backslash(path);
  std::string host = host::resolve_dos_path(path).path;
  for (char& c : host) c = ascii_lower(c);
  return host;
}

void find_shared_areas(const CrossReferenceFacts& facts, std::vector<CrossReferenceFinding>& out) {
  std::unordered_map<std::string, size_t> by_path;
  std::unordered_map<uint16_t, size_t> by_key;
  for (size_t i = 0; i < facts.areas.size(); ++i) {
    const AreaFact& a = facts.areas[i];
    if (!a.msg_path.empty()) {
      auto [first, is_new] = by_path.try_emplace(base_identity(a.msg_path), i);
      if (!is_new) {
        const AreaFact& b = facts.areas[first->second];
        out.push_back({a.msg_path_place, a.name,
                       "area " + a.name + " has the message path " + a.msg_path + " of area " +
                           b.name + " (" + where(b.msg_path_place) + ")"});
      }
    }
    auto [first, is_new] = by_key.try_emplace(a.key, i);
    if (!is_new) {
      const AreaFact& b = facts.areas[first->second];
      out.push_back({a.place, a.name,
                     "area " + a.name + " has the area key \"" + key_text(a.key) + "\" of area " +
                         b.name + " (" + where(b.place) + ")"});
    }
  }
}

}  // namespace

std::vector<CrossReferenceFinding> find_cross_references(const RunState& state) {
  const CrossReferenceFacts& facts = state.cross_references;
  MenuGraph g = menu_graph(facts);
  std::vector<CrossReferenceFinding> out;
  find_missing_menus(state, g, menu_references(facts, g), out);
  find_unreachable_menus(state, facts, g, out);
  find_shared_areas(facts, out);
  return out;
}

void report_cross_references(RunState& state) {
  if (!state.long_options.check && !state.long_options.diagnostics) return;
  for (const CrossReferenceFinding& f : find_cross_references(state)) {
    if (state.long_options.check) {
      std::string text = where(f.place) + ": " + f.text;
      note_once(state, "cross reference " + text, text);
    }
    report_diagnostic_at(state, Severity::note, f.place.host_path, f.place.file_line, f.text);
  }
}
