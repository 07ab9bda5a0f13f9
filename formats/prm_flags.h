#pragma once
// The named bits of the parameter record's two flag words. The statements that set them, the
// parameter file writer and kelpdump all use these names.
#include <cstdint>

// flags
constexpr uint16_t FLAG_OUTPUT_LOCAL = 0x0001;
constexpr uint16_t FLAG_REBOOT = 0x0002;
constexpr uint16_t FLAG_SNOOP = 0x0004;
constexpr uint16_t FLAG_NO_REALNAME = 0x0008;
constexpr uint16_t FLAG_DOS_CLOSE = 0x0010;
constexpr uint16_t FLAG_SEND_BREAK = 0x0020;
constexpr uint16_t FLAG_LOG_ECHOMAIL = 0x0040;
constexpr uint16_t FLAG_EDIT_DISABLE_USERLIST = 0x0080;
constexpr uint16_t FLAG_EDIT_DISABLE_ORVED = 0x0100;
constexpr uint16_t FLAG_FILE_DATE_AUTOMATIC = 0x0200;
constexpr uint16_t FLAG_STATUSLINE = 0x0400;
constexpr uint16_t FLAG_ASK_PHONE = 0x0800;
constexpr uint16_t FLAG_UNUSED = 0x1000;  // set by no statement
constexpr uint16_t FLAG_COMPATIBLE = 0x2000;
constexpr uint16_t FLAG_ALIAS_SYSTEM = 0x4000;
constexpr uint16_t FLAG_ASK_ALIAS = 0x8000;

// flags2
constexpr uint16_t FLAG2_GATE = 0x0001;
constexpr uint16_t FLAG2_IBM_SNOW = 0x0002;
constexpr uint16_t FLAG2_ARROW = 0x0004;
constexpr uint16_t FLAG2_LOCAL_INPUT = 0x0008;
constexpr uint16_t FLAG2_NO = 0x0010;
constexpr uint16_t FLAG2_CHAT_CAPTURE = 0x0020;
constexpr uint16_t FLAG2_NO_CRITICAL = 0x0040;
constexpr uint16_t FLAG2_DUPES = 0x0080;
constexpr uint16_t FLAG2_DUPES_EXTENSION = 0x0100;
constexpr uint16_t FLAG2_GLOBAL = 0x0200;
constexpr uint16_t FLAG2_SINGLE = 0x0400;

// handshake_flags
constexpr uint16_t HANDSHAKE_XON = 0x0001;
constexpr uint16_t HANDSHAKE_CTS = 0x0002;
constexpr uint16_t HANDSHAKE_DSR = 0x0004;

// An entry of the parameter record's protocol_flags: what the board needs of a protocol.
constexpr uint8_t PRM_PROTOCOL_BATCH = 0x80;
constexpr uint8_t PRM_PROTOCOL_ERRORLEVEL = 0x40;
