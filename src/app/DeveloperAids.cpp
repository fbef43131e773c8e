#include "app/DeveloperAids.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "content/GrassTestScene.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/json/JsonWriter.h"
#include "platform/render/RenderTexture.h"

namespace DeveloperAids {

namespace {

// The still is drawn at the default window's size.
constexpr int StillWidth = 540;
constexpr int StillHeight = 960;

// PLINKWELL_SCENE=grass or grass-bare shows the grass test patch with and without its actor in
// place of the play scene.
void LoadRequestedScene(GameSession& session) {
    const char* scene = std::getenv("PLINKWELL_SCENE");
    const std::string name = scene != nullptr ? scene : "";
    if (name == "grass" || name == "grass-bare") {
        const bool hasActor = name == "grass";
        session.GetEngine().LoadScene(
            [hasActor](Scene& built) { GrassTestScene::Build(built, hasActor); });
    }
}

// PLINKWELL_SHOW_CLIP=NAME[@SECONDS] shows a clip's picture over the whole view, to look at it.
int MakeClipPreview() {
    const char* request = std::getenv("PLINKWELL_SHOW_CLIP");
    if (request == nullptr) {
        return -1;
    }
    std::string name = request;
    float at = 1.0f;
    const std::size_t split = name.find('@');
    if (split != std::string::npos) {
        double parsed = 1.0;
        at = JsonWriter::ParseNumber(name.substr(split + 1), parsed) ? static_cast<float>(parsed)
                                                                     : 1.0f;
        name.resize(split);
    }
    return RenderTexture::CreateStill(StillWidth, StillHeight, name, at);
}

// PLINKWELL_SAFE_INSETS=TOP,BOTTOM,LEFT,RIGHT (pixels) lays the interface out as on a phone with
// a notch and a home bar, to look at it in a screenshot; the window's next resize drops them.
void ApplySafeInsets() {
    const char* request = std::getenv("PLINKWELL_SAFE_INSETS");
    ScreenShape shape = Screen::GetShape();
    ScreenShape::Insets& in = shape.safeInsets;
    if (request == nullptr ||
        std::sscanf(request, "%f,%f,%f,%f", &in.top, &in.bottom, &in.left, &in.right) != 4) {
        return;
    }
    Screen::SetShape(shape);
}

}  // namespace

void Apply(GameSession& session, const CommandLine& options) {
    session.SetOverlayImage(MakeClipPreview());
    LoadRequestedScene(session);
    ApplySafeInsets();
    // F3 toggles the debug controls.
    const char* debugEnv = std::getenv("PLINKWELL_DEBUG_GUI");
    if (options.isDebugControls || (debugEnv != nullptr && *debugEnv == '1')) {
        session.GetEngine().GetDebugGui().SetVisible(true);
    }
}

}  // namespace DeveloperAids
