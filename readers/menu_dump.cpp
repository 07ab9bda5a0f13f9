// A menu file read back: header, options, string area.
#include "readers/menu_dump.h"

#include "core/console.h"
#include "readers/record_files.h"
#include "readers/value_format.h"
#include "formats/menu_file.h"
#include "core/verb_table.h"

namespace {

constexpr size_t EMPTY_MENU_SIZE = MenuFileHeader::SIZE + 1;

size_t strings_start(std::span<const uint8_t> bytes) {
  return MenuFileHeader::SIZE +
         MenuOption::SIZE * decode_record<MenuFileHeader>(bytes).option_count;
}

}  // namespace

bool menu_name_fits(std::string_view upper_name) {
  return has_extension(upper_name, ".MNU");
}

std::string menu_misfit(std::span<const uint8_t> bytes) {
  std::string what = minimum_size_misfit(bytes.size(), EMPTY_MENU_SIZE);
  if (!what.empty()) return what;
  const size_t start = strings_start(bytes);
  if (start + 1 > bytes.size())
    return cformat("%zu bytes, but its %u options and the string area's first byte take %zu",
                   bytes.size(), decode_record<MenuFileHeader>(bytes).option_count, start + 1);
  return string_area_misfit(bytes, start, MENU_STRING_AREA_CAPACITY, "string area");
}

DumpNode verb_node(std::string key, uint16_t command) {
  std::string names;
  std::string json;
  for (const Verb& verb : unsorted_verb_table().verbs) {
    if (verb.number != command) continue;
    names += (names.empty() ? "" : "/") + std::string(verb.name);
    json += (json.empty() ? "" : ", ") + json_string(verb.name);
  }
  std::string number = std::to_string(command);
  return DumpNode::value(std::move(key), names.empty() ? number : names + " (" + number + ")",
                         "{\"value\": " + number + ", \"verbs\": [" + json + "]}", command, names);
}

void show_menu(const DumpInput& input, DumpNode& body) {
  const size_t start = strings_start(input.bytes);
  DumpContext context{input.bytes.subspan(start), input.all, input.raw};
  show_one_record<MenuFileHeader>(input, body, "header", context);
  DumpNode& options = body.add(DumpNode::array("options"));
  for (size_t at = MenuFileHeader::SIZE; at < start; at += MenuOption::SIZE) {
    DumpNode& option = options.add(DumpNode::object({}));
    dump_record<MenuOption>(option, input.bytes.subspan(at), context);
    for (DumpNode& field : option.items)
      if (field.key == "command") field = verb_node("command", static_cast<uint16_t>(field.number));
  }
  body.add(number_node("string_area_size", static_cast<int64_t>(context.strings.size())));
}
