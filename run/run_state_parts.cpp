// The run's state with every folder's part: made and ended here, where all the parts are known.
#include "areas/area_state.h"
#include "core/run_state.h"
#include "msgbase/msg_layer_settings.h"
#include "opus/opus_state.h"
#include "params/params_state.h"
#include "sections/sections_state.h"

RunState::RunState()
    : params(std::make_unique<ParamsState>()),
      sections(std::make_unique<SectionsState>()),
      areas(std::make_unique<AreaState>()),
      opus(std::make_unique<OpusState>()),
      msg_layer(std::make_unique<MsgLayerSettings>()) {}

RunState::~RunState() = default;
