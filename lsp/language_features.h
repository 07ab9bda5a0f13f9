#pragma once
// The answers of the language server's requests about a document: completion, hover, go to
// definition, the outline and the quick fixes. Each reads the server's state and the
// request's parameters and gives the protocol's result; a bad request throws RequestError.
#include "lsp/json.h"
#include "lsp/server_state.h"

Json completion(const ServerState& state, const Json& params);
Json hover(const ServerState& state, const Json& params);
Json definition(const ServerState& state, const Json& params);
Json document_symbols(const ServerState& state, const Json& params);
Json code_actions(const ServerState& state, const Json& params);

// A protocol range on one line, from byte offsets in that line.
Json line_range(std::string_view line_text, int line, size_t start, size_t end);
