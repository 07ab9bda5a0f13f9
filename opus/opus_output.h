#pragma once
// How the Opus files reach the disk: each one whole or not at all, held to the end of the run
// (core/run_outputs.h), under a DOS path as the compiler built it.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

struct RunState;

// SYSTEMxx.BBS and SYSTEMxx.DAT that cannot be written.
inline constexpr const char* OPUS_AREA_FILE_FAILURE = "\n\aCan't open `%s' for write!\n";

// A binary Opus file. When it cannot be written, `failure_format` (which takes the file
// name) is printed and the run ends.
void write_opus_binary_file(RunState& state, const std::string& dos_name,
                            std::span<const uint8_t> bytes, const char* failure_format);

// DIR.BBS and the ORIGIN files: one line of text and a CR LF line end. When the file cannot
// be written, `failure_format` (which takes the file name) is printed as a warning and the
// run goes on.
void write_one_line_file(RunState& state, const std::string& dos_name, std::string_view text,
                         const char* failure_format);
