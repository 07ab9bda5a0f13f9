#pragma once
// The message-base layer's settings for the run (msgbase/msgbase.h).
#include <cstdint>

// What the run hands the layer when it starts it. The layer allocates with the host's own
// memory routines; there is nothing to replace.
struct MsgLayerSettings {
  uint16_t interface_version = 0;
  uint16_t default_zone = 0;  // used when messages are written, never by creation
  uint16_t sharing_available = 0;
};
