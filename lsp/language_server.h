#pragma once
// `kelp --lsp`: the language server of the control language, on a message channel (standard
// input and output).
#include "lsp/board_check.h"
#include "lsp/message_channel.h"

// Serves the client until it sends "exit" or its input ends; returns the exit code (0 after
// a shutdown request, 1 otherwise, as the protocol says). `check` is the compile behind
// its answers.
int serve_language_server(const MessageChannel& channel, BoardCheck check);
