/*
 * Bridges the UI's draw lists to the renderer's overlay pass. One registered callback asks the UI
 * system for its lists, copies each list's vertices into the painter's format, hands over the
 * geometry and then issues one range draw per command. The callback keeps ui by reference, so ui
 * must outlive the returned subscription.
 */
#include "engine/ui/UiOverlay.h"

#include <vector>

#include "engine/render/OverlayPainter.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"

namespace eng {

eng::Subscription ConnectUiOverlay(eng::RenderSystem& render, eng::UiSystem& ui) {
    return render.AddOverlay(kUiOverlayOrder, [&ui, vertices = std::vector<eng::OverlayVertex>()](
                                                  eng::OverlayPainter& painter) mutable {
        for (const eng::UiDrawList* list : ui.BuildDrawLists()) {
            if (!list || list->Empty()) continue;
            // The buffer belongs to the mutable lambda, so its capacity carries over between lists
            // and frames; resizing also drops the tail of a longer previous list.
            vertices.resize(list->vertices.size());
            for (size_t i = 0; i < vertices.size(); ++i) {
                const eng::UiVertex& v = list->vertices[i];
                vertices[i] = {v.position, v.uv, v.color};
            }
            painter.SetGeometry(vertices, list->indices);
            for (const eng::UiDrawCommand& command : list->commands) {
                // A command whose texture is not found is still drawn, with a null bitmap.
                const eng::UiTexture* texture = list->FindTexture(command.textureId);
                eng::OverlayTexture bitmap;
                if (texture) {
                    bitmap.id = texture->id;
                    bitmap.version = texture->version;
                    bitmap.format = texture->format == eng::UiTextureFormat::A8
                                        ? eng::OverlayTextureFormat::A8
                                        : eng::OverlayTextureFormat::RGBA8;
                    bitmap.width = texture->width;
                    bitmap.height = texture->height;
                    bitmap.pixels = texture->pixels.data();
                }
                painter.DrawRange(command.firstIndex, command.indexCount, texture ? &bitmap : nullptr,
                                  command.clip);
            }
        }
    });
}

}  // namespace eng
