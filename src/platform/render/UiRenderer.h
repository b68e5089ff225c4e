#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Letterbox.h"
#include "platform/render/TextLayout.h"
#include "platform/render/UiBatcher.h"

namespace rl {

class AtlasTexture;
class Canvas;
class GameObject;
class ServiceOverlayView;
struct UiFrame;

// Draws the UI model over the 3D view: the root canvases by sorting order (ties in the order they were
// enabled), each tree in drawing order, images and text labels with their canvas groups' alpha; then the
// services' overlays on top of everything.
class UiRenderer {
public:
    bool init(AtlasTexture& textures, std::string& error);
    void draw(const Letterbox& letterbox, const ServiceOverlayView* overlays, double realTime);

    int drawCalls() const { return batcher_.drawCalls(); }
    void resetStats() { batcher_.resetStats(); }

    // The object's active and enabled images and text labels in its frame, faded by alpha.
    static void drawGraphics(UiBatcher& batcher, AtlasTexture& textures, TextLayout& layout, const GameObject& object,
                             const UiFrame& frame, float alpha);

private:
    void drawCanvas(const Canvas& canvas);
    void drawFocus();
    // The pad's button glyphs in small badges on the buttons they press.
    void drawPrompts();
    static Color promptColour(std::string_view glyph);

    AtlasTexture* textures_ = nullptr;
    UiBatcher batcher_;
    TextLayout layout_;
    std::vector<const Canvas*> roots_;
};

}  // namespace rl
