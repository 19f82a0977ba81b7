// FLOWSETUP_SHOTS=<folder> grabs the fluid table (single-fluid panel on model
// 1, the ten-fluid table on models 2 and 3) and both compensation inputs on
// models 1 and 2 as PNG files to look at.
#include "editors/dialog_screens.h"
#include "editors/inputs/frmSetup_10InputFluids.h"
#include "editors/inputs/frmSetup_InputComp.h"
#include "setup/state.h"

namespace {

class FluidCompScreens : public DialogScreensTest {};

TEST_F(FluidCompScreens, ScreenshotsOnRequest) {
    for (int model : {1, 2, 3}) {
        startModel(model);
        shoot<frmSetup_10InputFluids>(QString("fluids_m%1").arg(model));
    }
    for (int model : {1, 2}) {
        for (int16_t channel : {0, 1}) {
            startModel(model);
            gChannelIndex = channel;
            shoot<frmSetup_InputComp>(QString("comp%1_m%2").arg(channel + 1).arg(model));
        }
    }
}

} // namespace
