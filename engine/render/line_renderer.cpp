// line_renderer.cpp -- world polylines.
#include "engine/render/line_renderer.h"

#include "engine/render/renderer.h"
#include "engine/scene/transform.h"

namespace engine {

// Turns a list of points into a mesh in pixels and hands it to the renderer. Draw converts the
// points, scales the widths by the same pixels per unit, and in Tile mode cuts the mesh again at
// each texture repeat. SetPosition ignores a negative index and grows the list to reach one past
// its end, filling the gap with default points.
void LineRenderer::SetPosition(int index, Vector3 point) {
    if (index < 0)
        return;
    if (static_cast<std::size_t>(index) >= positions.size())
        positions.resize(index + 1);
    positions[static_cast<std::size_t>(index)] = point;
}

void LineRenderer::Draw(const DrawContext& context) {
    if (positions.size() < 2)
        return;
    const Transform& t = GetTransform();
    std::vector<Vector2> points;
    points.reserve(positions.size());
    for (const Vector3& p : positions) {
        points.push_back(context.ToPixels(useWorldSpace ? p : t.TransformPoint(p)));
    }
    Color tint = MaterialColor();
    PolylineStyle style;
    style.startWidth = startWidth * context.pixelsPerUnit;
    style.endWidth = endWidth * context.pixelsPerUnit;
    style.startColor = startColor * tint;
    style.endColor = endColor * tint;
    style.closed = loop;
    if (texture && textureMode == LineTextureMode::Tile) {
        // With no tile length set, a repeat is as long as the start width: 0.1 units at 100 pixels
        // per unit repeats every 10 pixels.
        float tile = tileLength > 0.0f ? tileLength : std::max(startWidth, kEpsilon);
        style.tileLength = tile * context.pixelsPerUnit;
    }
    Mesh mesh;
    geometry::AppendPolyline(mesh, points, style);
    if (texture && textureMode == LineTextureMode::Tile) {
        // Renderers clamp UVs: give every repeat its own quads so u stays in 0..1.
        Mesh tiled;
        // Vertices are read as pairs across the line, so this relies on AppendPolyline's order.
        // Stepping by two makes the end pair of one piece the start pair of the next.
        for (std::size_t i = 0; i + 3 < mesh.vertices.size(); i += 2) {
            const Vertex& a0 = mesh.vertices[i];
            const Vertex& a1 = mesh.vertices[i + 1];
            const Vertex& b0 = mesh.vertices[i + 2];
            const Vertex& b1 = mesh.vertices[i + 3];
            float u0 = a0.uv.x, u1 = b0.uv.x;
            // A piece with no extent in u has nothing to show, and would divide by zero below.
            if (u1 <= u0)
                continue;
            // A piece running from u 0.5 to 2.25 is cut into 0.5 to 1, 1 to 2 and 2 to 2.25, drawn
            // with u 0.5 to 1, 0 to 1 and 0 to 0.25.
            for (float start = std::floor(u0); start < u1; start += 1.0f) {
                float s = std::max(u0, start), e = std::min(u1, start + 1.0f);
                float ts = (s - u0) / (u1 - u0), te = (e - u0) / (u1 - u0);
                auto lerp = [](const Vertex& p, const Vertex& q, float k, float u, float v) {
                    return Vertex{Vector2::Lerp(p.position, q.position, k),
                                  Color::Lerp(p.color, q.color, k),
                                  {u, v}};
                };
                int base = static_cast<int>(tiled.vertices.size());
                tiled.vertices.push_back(lerp(a0, b0, ts, s - start, 0));
                tiled.vertices.push_back(lerp(a1, b1, ts, s - start, 1));
                tiled.vertices.push_back(lerp(a0, b0, te, e - start, 0));
                tiled.vertices.push_back(lerp(a1, b1, te, e - start, 1));
                for (int k : {0, 1, 2, 1, 3, 2})
                    tiled.indices.push_back(base + k);
            }
        }
        context.renderer.DrawMesh(tiled, texture->image.get(), Blend());
        return;
    }
    context.renderer.DrawMesh(mesh, texture ? texture->image.get() : nullptr, Blend());
}

}  // namespace engine
